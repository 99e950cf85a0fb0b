#pragma once

// A box that asks for one line of text.

#include <functional>
#include <string>

// Shows a modal box titled `caption` with `prompt`, a line box holding `*text` and OK and
// Cancel. Enter or OK hands the line to `check`: an empty answer closes the box, any other is
// shown under the line and the box stays, for the line to be mended. Escape, Cancel and the
// close button close it. True, with `*text` the line taken, when `check` took a line.
bool InputQuery(const std::string& caption, const std::string& prompt, std::string* text,
                const std::function<std::string(const std::string& line)>& check);
