#include "kifu/sniff.h"

#include <cctype>
#include <string_view>

#include "kifu/lines.h"

namespace {

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A .kqv: a header token, then whitespace and (signed) numbers only, at least the count.
bool LooksLikeKqv(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  if (i == text.size() || text[i] != '#') return false;
  while (i < text.size() && !IsBlank(text[i])) ++i;
  bool number = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (IsBlank(c)) continue;
    if (!IsDigit(c) && c != '-' && c != '+') return false;
    number = true;
  }
  return number;
}

// A SFEN: nine ranks of pieces and digits between eight slashes, then the side to move.
bool LooksLikeSfen(std::string_view line) {
  if (StartsWith(line, "sfen ")) return true;
  const std::size_t space = line.find(' ');
  const std::string_view board = line.substr(0, space);
  std::size_t slashes = 0;
  for (const char c : board) {
    if (c == '/') {
      ++slashes;
    } else if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+') {
      return false;
    }
  }
  return slashes == 8 && space != std::string_view::npos;
}

bool LooksLikeCsa(std::string_view line) {
  if (StartsWith(line, "V2") || StartsWith(line, "N+") || StartsWith(line, "N-") ||
      StartsWith(line, "$") || StartsWith(line, "PI") || StartsWith(line, "P+") ||
      StartsWith(line, "P-"))
    return true;
  if (line.size() >= 2 && line[0] == 'P' && line[1] >= '1' && line[1] <= '9') return true;
  return line.size() >= 7 && (line[0] == '+' || line[0] == '-') && IsDigit(line[1]) &&
         IsDigit(line[2]);
}

bool IsKi2Mark(std::string_view line) {
  return StartsWith(line, "▲") || StartsWith(line, "△") || StartsWith(line, "▼") ||
         StartsWith(line, "▽");
}

// KIF numbers its moves: "   1 ７六歩(77)".
bool IsNumberedMove(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && IsDigit(line[i])) ++i;
  return i > 0 && i < line.size() && IsBlank(line[i]);
}

}  // namespace

TextFormat FormatOfText(const std::string& text) {
  TextFormat found;
  if (LooksLikeKqv(text)) {
    found.kqv = true;
    return found;
  }
  std::string_view rest(text);
  if (StartsWith(rest, kBom)) rest.remove_prefix(kBom.size());
  LineReader lines(rest);
  bool ki2 = false;
  for (Line line; lines.Next(&line);) {
    const std::string_view t = Trim(line.text);
    if (t.empty() || StartsWith(t, "'") || StartsWith(t, "#")) continue;
    if (StartsWith(t, "position ") || t == "startpos" || StartsWith(t, "startpos ")) {
      found.format = Format::Usi;
      return found;
    }
    if (LooksLikeSfen(t)) {
      found.format = Format::Sfen;
      return found;
    }
    if (LooksLikeCsa(t)) {
      found.format = Format::Csa;
      return found;
    }
    if (IsNumberedMove(t) || StartsWith(t, "手数")) return found;  // KIF
    if (IsKi2Mark(t)) ki2 = true;
  }
  if (ki2) found.format = Format::Ki2u;
  return found;
}
