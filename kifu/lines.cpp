#include "kifu/lines.h"

#include <algorithm>

#include "kifu/refusal.h"

bool LineReader::Next(Line* line) {
  if (rest.empty()) return false;
  const std::size_t end = rest.find_first_of("\r\n");
  const std::string_view text = rest.substr(0, end);
  std::size_t skip = end == std::string_view::npos ? rest.size() : end + 1;
  if (end != std::string_view::npos && rest[end] == '\r' && end + 1 < rest.size() &&
      rest[end + 1] == '\n')
    ++skip;
  rest.remove_prefix(skip);
  *line = {++number, text};
  return true;
}

std::int64_t LineAt(const std::string& bytes, std::size_t offset) {
  offset = std::min(offset, bytes.size());
  std::int64_t line = 1;
  for (std::size_t i = 0; i < offset; ++i) {
    if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')))
      ++line;
  }
  return line;
}

bool RejectNul(const std::string& bytes, KifuError* error) {
  const std::size_t at = bytes.find('\0');
  if (at == std::string::npos) return true;
  error->line = LineAt(bytes, at);
  error->reason = "a NUL byte (not a text file)";
  return false;
}

std::string Excerpt(std::string_view text) {
  constexpr std::size_t kLimit = 40;
  if (text.size() <= kLimit) return std::string(text);
  std::size_t cut = kLimit;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "...";
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

std::string_view Trim(std::string_view text) {
  constexpr std::string_view kWide = "　";
  for (;;) {
    if (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
      text.remove_prefix(1);
    } else if (StartsWith(text, kWide)) {
      text.remove_prefix(kWide.size());
    } else {
      break;
    }
  }
  for (;;) {
    if (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
      text.remove_suffix(1);
    } else if (text.size() >= kWide.size() && text.substr(text.size() - kWide.size()) == kWide) {
      text.remove_suffix(kWide.size());
    } else {
      break;
    }
  }
  return text;
}

bool Refuse(const Line& line, std::string reason, KifuError* error) {
  error->line = line.number;
  error->text = Excerpt(line.text);
  error->reason = std::move(reason);
  return false;
}

bool PlayRead(SgBan* ban, SquareIndex from, SquareIndex to, bool promote, KomaKind kind,
              SquareIndex* lastTo, const Line& line, KifuError* error,
              std::vector<KifuMove>* moves) {
  bool made;
  if (moves != nullptr) {
    const Sashite te = MakeSashiteToPlay(*ban, from, to, promote, kind, *lastTo);
    made = ApplySashite(ban, te);
    if (made) moves->push_back({te, -1});
  } else {
    made =
        from == kInHand ? ban->Drop(ban->MochiIndexOfKind(kind), to) : ban->Move(from, to, promote);
  }
  if (!made) {
    const Refusal refusal =
        from == kInHand ? CheckBanDrop(*ban, kind, to) : CheckBanMove(*ban, from, to, promote);
    error->ply = ban->MoveCount() + 1;
    error->refusal = refusal;
    return Refuse(line, std::string("refused: ") + RefusalText(refusal), error);
  }
  *lastTo = to;
  return true;
}
