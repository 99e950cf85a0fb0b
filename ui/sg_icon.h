#pragma once

#include "tk/forms.h"

// Gives the form the program's icon, so the task bar and the window switcher show it: the
// installed icon theme's "rezo" when there is one, else the copy built into the program.
void SetProgramIcon(TForm* form);
