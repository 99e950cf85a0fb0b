#pragma once

#include <cstddef>
#include <cstdint>
#include <streambuf>
#include <string>

#include "kifu/encoding.h"
#include "kifu/formats.h"

// The text a writer makes, handed on in pieces: the writer appends to Text() and calls Spill
// where the text may be cut (between characters, never inside a CR LF), and each piece that
// fills goes on to the stream buffer, in Shift_JIS (code page 932) when asked, so that a
// record of any size costs a piece of memory and never its whole text. Without a stream buffer
// the whole text is kept, to be taken at the end.
class TextOut {
 public:
  static constexpr std::size_t kPiece = std::size_t{1} << 16;

  TextOut(std::streambuf* out, bool shiftJis) : out(out), shiftJis(shiftJis) {}
  TextOut(const TextOut&) = delete;
  TextOut& operator=(const TextOut&) = delete;

  std::string* Text() { return &text; }
  // Room for a text of about this size, when it is kept whole.
  void Expect(std::size_t bytes) {
    if (out == nullptr) text.reserve(bytes);
  }
  // Hands the text on once it fills a piece; false with the error as Flush gives it.
  bool Spill(KifuError* error) { return out == nullptr || text.size() < kPiece || Flush(error); }
  // Hands on what is held (or, kept whole, encodes it in place); false with the error at the
  // line of a character with no Shift_JIS form, or when the stream buffer takes no more.
  bool Flush(KifuError* error);
  // The whole text, when no stream buffer was given.
  std::string Take() { return std::move(text); }

 private:
  std::streambuf* out;
  bool shiftJis;
  std::string text;
  std::string encoded;
  std::int64_t lines = 0;  // line ends handed on
  Cp932Encoder cp932;
};
