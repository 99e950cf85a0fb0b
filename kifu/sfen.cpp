// SFEN, defined in the USI protocol: http://shogidokoro.starfree.jp/usi.html
// SFEN, the position text of USI: the ranks from the top (rank a) down, each from file 9 to
// file 1, Sente's pieces in capitals, a digit for a run of empty squares, "+" before a promoted
// piece; then "b" or "w" for the side to move, the hands ("-" when both are empty) and the
// number of the next move.

#include "kifu/formats.h"
#include "kifu/usi.h"

namespace {

// The order in which hands are written: rook, bishop, gold, silver, knight, lance, pawn.
constexpr KomaKind kHandOrder[] = {HI, KA, KI, GI, KE, KY, FU};

char Letter(KomaKind kind, Side owner) {
  const char c = kUsiLetters[kind];
  return owner == Sente ? c : static_cast<char>(c - 'A' + 'a');
}

void AppendBoard(const SgBan& ban, std::string* out) {
  for (int y = 0; y < 9; ++y) {
    if (y) *out += '/';
    int empty = 0;
    for (int x = 8; x >= 0; --x) {
      const Koma* koma = ban.KomaAt(MakeSquare(x, y));
      if (koma == nullptr) {
        ++empty;
        continue;
      }
      if (empty) *out += static_cast<char>('0' + empty);
      empty = 0;
      if (koma->IsPromoted()) *out += '+';
      *out += Letter(koma->Kind(), koma->Owner());
    }
    if (empty) *out += static_cast<char>('0' + empty);
  }
}

void AppendHands(const SgBan& ban, std::string* out) {
  const std::size_t start = out->size();
  for (Side side : {Sente, Gote}) {
    int counts[kKomaKindCount] = {};
    for (const Koma* koma : *ban.Mochi(side)) ++counts[koma->Kind()];
    for (KomaKind kind : kHandOrder) {
      if (counts[kind] > 1) *out += std::to_string(counts[kind]);
      if (counts[kind] > 0) *out += Letter(kind, side);
    }
  }
  if (out->size() == start) *out += '-';
}

// The 1-based ply of the last capture of a king, 0 when there is none.
int LastKingCapture(const std::vector<Sashite>& plies) {
  int last = 0;
  for (std::size_t i = 0; i < plies.size(); ++i) {
    if (plies[i].capturesKing) last = static_cast<int>(i) + 1;
  }
  return last;
}

}  // namespace

bool WriteSfen(const SgBan& ban, const std::vector<Sashite>& plies, std::string* out,
               KifuError* error) {
  // A king in hand stands for no standard position; the capture that put the last one there is
  // named. A king captured and dropped back leaves none.
  for (Side side : {Sente, Gote}) {
    for (const Koma* koma : *ban.Mochi(side)) {
      if (koma->Kind() != OU) continue;
      error->ply = LastKingCapture(plies);
      error->reason = "a king in hand has no SFEN form";
      return false;
    }
  }
  std::string text;
  AppendBoard(ban, &text);
  text += ban.Turn() == Sente ? " b " : " w ";
  AppendHands(ban, &text);
  text += ' ';
  text += std::to_string(ban.MoveCount() + 1);
  *out = text + "\n";
  return true;
}

bool IsEvenStartSfen(const std::string& sfen) {
  const SgBan even;
  std::string expected;
  KifuError unused;
  WriteSfen(even, {}, &expected, &unused);
  expected.pop_back();  // the line end
  // The move number is free; everything before it must be the even start.
  const std::size_t cut = expected.rfind(' ');
  const std::size_t given = sfen.rfind(' ');
  if (given != std::string::npos && sfen.compare(0, given, expected, 0, cut) == 0 && given == cut)
    return sfen.find_first_not_of("0123456789", given + 1) == std::string::npos;
  return sfen == expected.substr(0, cut);
}
