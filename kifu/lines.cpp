#include "kifu/lines.h"

#include <algorithm>
#include <cstring>

#include "kifu/refusal.h"

std::vector<Line> SplitLines(const std::string& text) {
  std::vector<Line> lines;
  std::size_t start = 0;
  int number = 1;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::size_t stop = end;
    if (stop > start && text[stop - 1] == '\r') --stop;
    lines.push_back({number++, text.substr(start, stop - start)});
    start = end + 1;
  }
  return lines;
}

int LineAt(const std::string& bytes, std::size_t offset) {
  offset = std::min(offset, bytes.size());
  return 1 + static_cast<int>(std::count(bytes.begin(), bytes.begin() + offset, '\n'));
}

bool RejectNul(const std::string& bytes, KifuError* error) {
  const std::size_t at = bytes.find('\0');
  if (at == std::string::npos) return true;
  error->line = LineAt(bytes, at);
  error->reason = "a NUL byte (not a text file)";
  return false;
}

std::string Excerpt(const std::string& text) {
  constexpr std::size_t kLimit = 40;
  if (text.size() <= kLimit) return text;
  std::size_t cut = kLimit;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut) + "...";
}

bool StartsWith(const std::string& text, const char* prefix) {
  return text.compare(0, std::strlen(prefix), prefix) == 0;
}

std::string Trim(const std::string& text) {
  static const std::string kWide = "　";
  std::size_t b = 0;
  std::size_t e = text.size();
  for (;;) {
    if (b < e && (text[b] == ' ' || text[b] == '\t')) {
      ++b;
    } else if (text.compare(b, kWide.size(), kWide) == 0 && b + kWide.size() <= e) {
      b += kWide.size();
    } else {
      break;
    }
  }
  for (;;) {
    if (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) {
      --e;
    } else if (e >= b + kWide.size() && text.compare(e - kWide.size(), kWide.size(), kWide) == 0) {
      e -= kWide.size();
    } else {
      break;
    }
  }
  return text.substr(b, e - b);
}

bool Refuse(const Line& line, std::string reason, KifuError* error) {
  error->line = line.number;
  error->text = Excerpt(line.text);
  error->reason = std::move(reason);
  return false;
}

bool PlayRead(SgBan* ban, SquareIndex from, SquareIndex to, bool promote, KomaKind kind,
              SquareIndex* lastTo, const Line& line, KifuError* error) {
  const bool made =
      from == kInHand ? ban->Drop(ban->MochiIndexOfKind(kind), to) : ban->Move(from, to, promote);
  if (!made) {
    const Refusal refusal =
        from == kInHand ? CheckBanDrop(*ban, kind, to) : CheckBanMove(*ban, from, to, promote);
    error->ply = ban->MoveCount() + 1;
    return Refuse(line, std::string("refused: ") + RefusalText(refusal), error);
  }
  *lastTo = to;
  return true;
}
