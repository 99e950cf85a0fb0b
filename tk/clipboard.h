#pragma once

// The desktop's clipboard (VCL's Clipboard), for text only: UTF-8 in, UTF-8 out.

#include <string>

// Puts `text` on the clipboard.
void SetClipboardText(const std::string& text);
// The clipboard's text; empty when it holds none.
std::string ClipboardText();
