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

// Converts code page 932 to UTF-8 a piece at a time through one converter, for text read in
// chunks or lines.
class Cp932Decoder {
 public:
  Cp932Decoder();
  ~Cp932Decoder();
  Cp932Decoder(const Cp932Decoder&) = delete;
  Cp932Decoder& operator=(const Cp932Decoder&) = delete;
  // Replaces `out` with `in` converted; false at a byte that is not code page 932 text, with
  // `*badOffset` where conversion stopped. A character cut by the end of `in` is such a byte
  // unless `cutOk`.
  bool Decode(std::string_view in, std::string* out, std::size_t* badOffset, bool cutOk = false);

 private:
  void* cd;
};

// The other way, UTF-8 to code page 932, a piece at a time, for text written in pieces.
class Cp932Encoder {
 public:
  Cp932Encoder();
  ~Cp932Encoder();
  Cp932Encoder(const Cp932Encoder&) = delete;
  Cp932Encoder& operator=(const Cp932Encoder&) = delete;
  // Replaces `out` with `in` converted; false at a character with no code page 932 form (or a
  // byte that is not UTF-8), with `*badOffset` where conversion stopped.
  bool Encode(std::string_view in, std::string* out, std::size_t* badOffset);

 private:
  void* cd;
};
