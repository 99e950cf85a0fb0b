#include "kifu/encoding.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace {

// One conversion of a whole buffer. The output grows in steps, so a text of any size converts
// in a few calls.
bool Convert(const char* to, const char* from, const std::string& in, std::string* out,
             std::size_t* badOffset) {
  *badOffset = 0;
  out->clear();
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  out->resize(in.size() * 3 / 2 + 16);
  char* inPtr = const_cast<char*>(in.data());
  std::size_t inLeft = in.size();
  std::size_t written = 0;
  bool ok = true;
  while (inLeft > 0) {
    char* outPtr = &(*out)[written];
    std::size_t outLeft = out->size() - written;
    const std::size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    written = out->size() - outLeft;
    if (r != static_cast<std::size_t>(-1)) break;
    if (errno != E2BIG) {
      ok = false;
      break;
    }
    out->resize(out->size() * 2);
  }
  iconv_close(cd);
  *badOffset = in.size() - inLeft;
  out->resize(written);
  return ok;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) { return Utf8ErrorOffset(bytes) == std::string::npos; }

std::size_t Utf8ErrorOffset(std::string_view bytes) {
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    // Records are mostly ASCII (CSA, USI, the digits and marks of KIF): eight bytes at a time.
    std::uint64_t eight;
    if (n - i >= sizeof eight) {
      std::memcpy(&eight, s + i, sizeof eight);
      if ((eight & 0x8080808080808080u) == 0) {
        i += sizeof eight;
        continue;
      }
    }
    const unsigned char c = s[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    int length;
    unsigned lowest;
    unsigned code;
    if (c >= 0xC2 && c <= 0xDF) {
      length = 2, lowest = 0x80, code = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3, lowest = 0x800, code = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4, lowest = 0x10000, code = c & 0x07;
    } else {
      return i;
    }
    if (n - i < static_cast<std::size_t>(length)) return i;
    for (int k = 1; k < length; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) return i;
      code = (code << 6) | (s[i + k] & 0x3F);
    }
    if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return i;
    i += length;
  }
  return std::string::npos;
}

bool Utf8ToCp932(const std::string& utf8, std::string* out, std::size_t* badOffset) {
  return Convert("CP932", "UTF-8", utf8, out, badOffset);
}

bool Cp932ToUtf8(const std::string& cp932, std::string* out, std::size_t* badOffset) {
  return Convert("UTF-8", "CP932", cp932, out, badOffset);
}

namespace {

// One piece through a converter opened at its first use (`*cd` null until then); `growth` is
// the most bytes one input byte becomes.
bool ConvertPiece(void** cd, const char* to, const char* from, std::size_t growth,
                  std::string_view in, std::string* out, std::size_t* badOffset, bool cutOk) {
  *badOffset = 0;
  out->clear();
  if (*cd == nullptr) *cd = iconv_open(to, from);
  if (*cd == reinterpret_cast<void*>(-1)) return false;
  out->resize(in.size() * growth);
  char* inPtr = const_cast<char*>(in.data());
  std::size_t inLeft = in.size();
  char* outPtr = out->data();
  std::size_t outLeft = out->size();
  const std::size_t r = iconv(static_cast<iconv_t>(*cd), &inPtr, &inLeft, &outPtr, &outLeft);
  const bool cut = r == static_cast<std::size_t>(-1) && errno == EINVAL;
  const bool ok = r != static_cast<std::size_t>(-1) || (cut && cutOk);
  iconv(static_cast<iconv_t>(*cd), nullptr, nullptr, nullptr, nullptr);
  *badOffset = in.size() - inLeft;
  out->resize(out->size() - outLeft);
  return ok;
}

void Close(void* cd) {
  if (cd != nullptr && cd != reinterpret_cast<void*>(-1)) iconv_close(static_cast<iconv_t>(cd));
}

}  // namespace

// Opened at the first use: most records are UTF-8, and opening a converter costs more than
// reading a short record.
Cp932Decoder::Cp932Decoder() : cd(nullptr) {}

Cp932Decoder::~Cp932Decoder() { Close(cd); }

// A byte becomes at most three: a half-width katakana is one byte in code page 932.
bool Cp932Decoder::Decode(std::string_view in, std::string* out, std::size_t* badOffset,
                          bool cutOk) {
  return ConvertPiece(&cd, "UTF-8", "CP932", 3, in, out, badOffset, cutOk);
}

Cp932Encoder::Cp932Encoder() : cd(nullptr) {}

Cp932Encoder::~Cp932Encoder() { Close(cd); }

// No character grows: two or three bytes of UTF-8 become one or two.
bool Cp932Encoder::Encode(std::string_view in, std::string* out, std::size_t* badOffset) {
  return ConvertPiece(&cd, "CP932", "UTF-8", 1, in, out, badOffset, false);
}
