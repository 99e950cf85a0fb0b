#pragma once

#include <cstddef>
#include <cstdint>
#include <streambuf>
#include <string>

#include "kifu/encoding.h"
#include "kifu/formats.h"
#include "kifu/lines.h"

// Appends the next chunk of `in` to `raw`: `chunk` bytes, or fewer when a text in memory says
// it holds fewer, so that a short one takes no room for a whole chunk. The bytes appended;
// fewer than asked set `*end`, the stream having no more.
std::size_t AppendChunk(std::streambuf* in, std::size_t chunk, std::string* raw, bool* end);

// The lines of a KIF or KI2 record read from a stream in chunks, decoded to UTF-8, so that a
// record of any size costs its moves and never a copy of its text. A NUL byte stops the read
// as soon as its chunk comes in; a line that is not text in the record's encoding stops it at
// that line. The encoding is told as a whole text's would be: a byte-order mark, else the first
// window of text beyond ASCII (kWindow bytes) read as UTF-8 when it is UTF-8, else Shift_JIS
// (code page 932).
class StreamLines {
 public:
  static constexpr std::size_t kChunk = std::size_t{1} << 20;
  static constexpr std::size_t kWindow = std::size_t{1} << 16;
  // A line longer than this is no record's (a file with no line ends is read no further).
  static constexpr std::size_t kLongestLine = std::size_t{64} << 20;

  explicit StreamLines(std::streambuf* in, std::size_t chunk = kChunk);
  StreamLines(const StreamLines&) = delete;
  StreamLines& operator=(const StreamLines&) = delete;

  // The next line, as a view valid until the next call; false at the end of the text, or with
  // the error (Failed) at a NUL, a line that does not decode or one too long.
  bool Next(Line* line, KifuError* error);
  bool Failed() const { return failed; }
  // Bytes taken from the stream so far.
  std::int64_t Consumed() const { return consumed; }

 private:
  enum class Coding : std::uint8_t { Undecided, Utf8, Cp932 };
  bool Fill(KifuError* error);
  bool Decide(KifuError* error);
  bool Decode(std::string_view raw, Line* line, KifuError* error);
  bool Fail(std::int64_t number, std::string reason, KifuError* error);

  std::streambuf* in;
  std::size_t chunk;
  std::string raw;  // bytes read and not yet handed out, from `pos`
  std::size_t pos = 0;
  std::size_t checked = 0;  // raw up to here is known to be ASCII while the coding waits
  std::string decoded;      // the line handed out, when it needed converting
  Coding coding = Coding::Undecided;
  bool bomChecked = false;
  bool eof = false;
  bool failed = false;
  std::int64_t number = 0;  // lines handed out
  std::int64_t consumed = 0;
  Cp932Decoder cp932;
};

// A stream buffer over text in memory, read in place.
class TextBuf : public std::streambuf {
 public:
  explicit TextBuf(std::string_view text) {
    char* p = const_cast<char*>(text.data());
    setg(p, p, p + text.size());
  }
};
