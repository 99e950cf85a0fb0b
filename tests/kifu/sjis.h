#pragma once

#include <string>

// The UTF-8 text in Shift_JIS (code page 932), as a .kif file holds it; the test fails when a
// character has no Shift_JIS form.
std::string Sjis(const std::string& utf8);
