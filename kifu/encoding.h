#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text conversion between UTF-8 (the program's own) and Shift_JIS as Windows writes it (code
// page 932), through the C library's iconv.

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool IsValidUtf8(std::string_view bytes);
// The offset of the first byte that is not part of well-formed UTF-8, or npos.
std::size_t Utf8ErrorOffset(std::string_view bytes);

// Converts the whole text; false when a character has no form in the target encoding or the
// input is malformed, with `*badOffset` the input offset where conversion stopped.
bool Utf8ToCp932(const std::string& utf8, std::string* out, std::size_t* badOffset);
bool Cp932ToUtf8(const std::string& cp932, std::string* out, std::size_t* badOffset);
