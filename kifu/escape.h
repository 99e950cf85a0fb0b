#pragma once

#include <string>

// Texts from records and file names made safe to show: a record's bytes must never reach a
// terminal as control sequences (a title change, a clipboard write, a cleared screen).

// The text with every control character (C0, DEL and the C1 range) and every byte that is not
// well-formed UTF-8 written as \xNN; other characters as they are.
std::string Printable(const std::string& text);

// A JSON string literal; control characters as \u00NN, bytes that are not UTF-8 as U+FFFD.
std::string JsonString(const std::string& text);
