#include "kifu/kif_header.h"

#include <algorithm>

#include "kifu/encoding.h"
#include "kifu/notation.h"
#include "rules/sg_ban.h"

// When the text is neither encoding, the stray byte is where the encoding the file mostly
// holds stops, which is the farther of the two.
bool DecodeKifText(const std::string& bytes, std::string* text, KifuError* error) {
  const bool bom = StartsWith(bytes, kBom);
  *text = bom ? bytes.substr(kBom.size()) : bytes;
  const std::size_t utf8Bad = Utf8ErrorOffset(*text);
  if (utf8Bad == std::string::npos) return true;
  std::size_t at = utf8Bad + (bom ? kBom.size() : 0);
  std::size_t sjisBad = 0;
  if (!bom) {
    if (Cp932ToUtf8(bytes, text, &sjisBad)) return true;
    at = std::max(at, sjisBad);
  }
  error->line = LineAt(bytes, at);
  error->reason = "neither UTF-8 nor Shift_JIS (code page 932) text";
  return false;
}

bool EncodeKifText(std::string text, bool shiftJis, std::string* out, KifuError* error) {
  if (!shiftJis) {
    *out = std::move(text);
    return true;
  }
  std::string sjis;
  std::size_t bad = 0;
  if (!Utf8ToCp932(text, &sjis, &bad)) {
    error->reason = "a character with no Shift_JIS form";
    return false;
  }
  *out = std::move(sjis);  // only now, so that a failure leaves out as it was
  return true;
}

namespace {

constexpr char kOtherStart[] = "a position diagram other than the even start";

bool IsComment(std::string_view s) {
  return s.empty() || s[0] == '#' || s[0] == '*' || s[0] == '&' || StartsWith(s, "手数");
}

// Whether the cell here holds what the even start has on the square: " ・" for none, " 歩" for
// Sente's piece, "v歩" for Gote's.
bool EvenCell(Cursor* c, const Koma* even) {
  const bool gote = c->Eat("v");
  if (!gote && !c->Eat(" ")) return false;
  if (c->Eat("・")) return !gote && even == nullptr;
  const KomaName* name = EatKomaName(c);
  return name != nullptr && even != nullptr && !name->promoted && name->kind == even->Kind() &&
         (even->Owner() == Gote) == gote;
}

}  // namespace

bool KifHeader::ReadRow(const Line& line, KifuError* error) {
  const SgBan even;
  Cursor c(line.text);
  c.Eat("|");
  bool same = rows < 9;
  for (int x = 8; x >= 0 && same; --x) same = EvenCell(&c, even.KomaAt(MakeSquare(x, rows)));
  if (!same || !c.Eat("|")) return Refuse(line, kOtherStart, error);
  ++rows;
  return true;
}

bool KifHeader::Read(const Line& line, KifuError* error) {
  const std::string_view s = Trim(line.text);
  if (IsComment(s)) return true;
  const std::size_t colon = s.find("：");
  if (colon != std::string_view::npos) {
    const std::string_view key = Trim(s.substr(0, colon));
    const std::string_view value = Trim(s.substr(colon + std::string_view("：").size()));
    if (key == "手合割" && value != "平手")
      return Refuse(line, "a handicap start; only the even (平手) start is read", error);
    if (key.find("持駒") == std::string_view::npos && key.find("持ち駒") == std::string_view::npos)
      return true;
    Begin(line);
    if (value != "なし" && !value.empty()) return Refuse(line, kOtherStart, error);
    hands[StartsWith(key, "後手") || StartsWith(key, "上手") ? 1 : 0] = true;
    return true;
  }
  if (StartsWith(s, "|")) {
    Begin(line);
    return ReadRow(line, error);
  }
  if (StartsWith(s, "+") || StartsWith(s, "９ ８") || s == "先手番") {
    Begin(line);
    return true;
  }
  if (s == "後手番" || s == "上手番" || s == "下手番") return Refuse(line, kOtherStart, error);
  return Refuse(line, "neither a ply nor a header nor a comment", error);
}

bool KifHeader::BeginPlies(KifuError* error) const {
  if (first.number == 0 || (rows == 9 && hands[0] && hands[1])) return true;
  return Refuse(first, "a position diagram without its nine rows and both hands", error);
}

bool ReadKifFamily(const std::string& bytes, const KifPlies& plies, Kifu* kifu, KifuError* error) {
  std::string text;
  if (!RejectNul(bytes, error) || !DecodeKifText(bytes, &text, error)) return false;
  KifHeader header;
  KifReading reading;
  reading.ban.SetUp(kifu->start.position);
  reading.line = &kifu->main;
  LineReader lines(text);
  for (Line line; !reading.ended && lines.Next(&line);) {
    if (StartsWith(line.text, "変化") || StartsWith(line.text, "まで")) break;
    if (!plies.holds(line.text)) {
      if (!header.Read(line, error)) return false;
      continue;
    }
    if (kifu->main.moves.empty() && !header.BeginPlies(error)) return false;
    if (!plies.read(line, &reading, error)) return false;
  }
  if (!header.BeginPlies(error)) return false;
  return reading.ended || !kifu->main.moves.empty() ||
         RefuseUnreadPlies(text, plies.looksLikePly, error);
}
