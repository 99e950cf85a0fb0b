#include "kifu/stream_lines.h"

#include <algorithm>

namespace {

constexpr char kNotText[] = "neither UTF-8 nor Shift_JIS (code page 932) text";

// The offset of the first byte that is not UTF-8, taking a character cut by the end of a text
// that goes on as whole; npos when there is none.
std::size_t Utf8Bad(std::string_view bytes, bool more) {
  const std::size_t bad = Utf8ErrorOffset(bytes);
  if (bad == std::string::npos || !more || bytes.size() - bad >= 4) return bad;
  const auto lead = static_cast<unsigned char>(bytes[bad]);
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  if (lead < 0xC2 || lead > 0xF4 || bytes.size() - bad >= length) return bad;
  for (std::size_t i = bad + 1; i < bytes.size(); ++i) {
    if ((static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80) return bad;
  }
  return std::string::npos;
}

}  // namespace

std::size_t AppendChunk(std::streambuf* in, std::size_t chunk, std::string* raw, bool* end) {
  const std::streamsize avail = in->in_avail();
  const std::size_t want = avail > 0 && static_cast<std::size_t>(avail) < chunk
                               ? static_cast<std::size_t>(avail)
                               : chunk;
  const std::size_t had = raw->size();
  raw->resize(had + want);
  const std::streamsize n = in->sgetn(raw->data() + had, static_cast<std::streamsize>(want));
  const std::size_t got = n > 0 ? static_cast<std::size_t>(n) : 0;
  raw->resize(had + got);
  if (got < want) *end = true;
  return got;
}

StreamLines::StreamLines(std::streambuf* in, std::size_t chunk) : in(in), chunk(chunk) {}

bool StreamLines::Fail(std::int64_t line, std::string reason, KifuError* error) {
  failed = true;
  error->line = line;
  error->reason = std::move(reason);
  return false;
}

// Appends a chunk; a NUL in it ends the read there, before any of its lines is read.
bool StreamLines::Fill(KifuError* error) {
  if (pos > 0) {
    raw.erase(0, pos);
    checked = checked > pos ? checked - pos : 0;
    pos = 0;
  }
  const std::size_t had = raw.size();
  consumed += static_cast<std::int64_t>(AppendChunk(in, chunk, &raw, &eof));
  const std::size_t nul = raw.find('\0', had);
  if (nul != std::string::npos)
    return Fail(number + LineAt(raw, nul), "a NUL byte (not a text file)", error);
  return true;
}

// Tells UTF-8 from code page 932 by the first window of text beyond ASCII: UTF-8 when it is
// that, else code page 932 when it is that; neither is an error at the farther of the bytes
// where each stops. Text that is ASCII so far waits.
bool StreamLines::Decide(KifuError* error) {
  for (;;) {
    checked = std::max(checked, pos);
    const auto beyond = std::find_if(raw.begin() + static_cast<std::ptrdiff_t>(checked), raw.end(),
                                     [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    checked = static_cast<std::size_t>(beyond - raw.begin());
    if (beyond == raw.end()) return true;
    if (eof || raw.size() - checked >= kWindow) break;
    if (!Fill(error)) return false;
  }
  const std::string_view window = std::string_view(raw).substr(pos);
  const std::size_t utf8Bad = Utf8Bad(window, !eof);
  if (utf8Bad == std::string::npos) {
    coding = Coding::Utf8;
    return true;
  }
  std::size_t sjisBad;
  if (cp932.Decode(window, &decoded, &sjisBad, !eof)) {
    coding = Coding::Cp932;
    return true;
  }
  return Fail(number + LineAt(std::string(window), std::max(utf8Bad, sjisBad)), kNotText, error);
}

bool StreamLines::Decode(std::string_view bytes, Line* line, KifuError* error) {
  *line = {++number, bytes};
  if (coding == Coding::Cp932) {
    std::size_t bad;
    if (!cp932.Decode(bytes, &decoded, &bad)) return Fail(number, kNotText, error);
    line->text = decoded;
  } else if (coding == Coding::Utf8 && Utf8ErrorOffset(bytes) != std::string::npos) {
    return Fail(number, kNotText, error);
  }
  return true;
}

bool StreamLines::Next(Line* line, KifuError* error) {
  if (failed) return false;
  std::size_t scanned = 0;  // bytes after `pos` known to hold no line end
  for (;;) {
    if (!bomChecked) {
      if (raw.size() - pos < kBom.size() && !eof) {
        if (!Fill(error)) return false;
        continue;
      }
      bomChecked = true;
      if (StartsWith(std::string_view(raw).substr(pos), kBom)) {
        pos += kBom.size();
        coding = Coding::Utf8;
      }
    }
    if (coding == Coding::Undecided && !Decide(error)) return false;
    const std::size_t end = raw.find_first_of("\r\n", pos + scanned);
    // A CR at the end of what is read may be the first half of a CR LF.
    if (end != std::string::npos && (raw[end] == '\n' || end + 1 < raw.size() || eof)) {
      const std::size_t skip = raw[end] == '\r' && end + 1 < raw.size() && raw[end + 1] == '\n';
      const std::string_view bytes = std::string_view(raw).substr(pos, end - pos);
      pos = end + 1 + skip;
      return Decode(bytes, line, error);
    }
    if (eof) {
      if (pos == raw.size()) return false;
      const std::string_view bytes = std::string_view(raw).substr(pos);
      pos = raw.size();
      return Decode(bytes, line, error);
    }
    if (raw.size() - pos > kLongestLine)
      return Fail(number + 1, "a line longer than 64 MiB (not a record)", error);
    scanned = (end == std::string::npos ? raw.size() : end) - pos;
    if (!Fill(error)) return false;
  }
}
