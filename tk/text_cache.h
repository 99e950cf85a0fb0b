#pragma once

// Opaque text in device pixels (internal to the toolkit layer).

#include <QFont>
#include <QImage>
#include <QString>

#include <cstdint>
#include <string_view>

// Draws UTF-8 `text` with its character cell filled with `back` and the glyphs in `ink`; (x, y) is
// the cell's top-left corner before the text is turned by `escapement` (tenths of a degree) about
// it. `font` is a resolved font (TFont::Resolved): rendered texts are kept by its address.
void DrawOpaqueText(QImage* target, std::string_view text, const QFont& font, int x, int y,
                    int escapement, std::uint32_t back, std::uint32_t ink);
