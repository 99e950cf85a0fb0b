#pragma once

// Drawing half of the toolkit layer: colours, fonts, canvases and the off-screen bitmap.

#include "tk/bitmap.h"
#include "tk/canvas.h"
#include "tk/color.h"
#include "tk/font.h"
#include "tk/pixel_ratio.h"
