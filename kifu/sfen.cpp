// SFEN, defined in the USI protocol: http://shogidokoro.starfree.jp/usi.html
// SFEN, the position text of USI: the ranks from the top (rank a) down, each from file 9 to
// file 1, Sente's pieces in capitals, a digit for a run of empty squares, "+" before a promoted
// piece; then "b" or "w" for the side to move, the hands ("-" when both are empty) and the
// number of the next move. A .sfen file holds one position: a record's start with no moves,
// and what an export of a game writes is its final position.

#include <algorithm>

#include "kifu/formats.h"
#include "kifu/lines.h"
#include "kifu/usi.h"

namespace {

// The order in which hands are written: rook, bishop, gold, silver, knight, lance, pawn.
constexpr KomaKind kHandOrder[] = {HI, KA, KI, GI, KE, KY, FU};

// A move number this large is no game's; it keeps the count within an int.
constexpr int kPlyLimit = 100000000;

char Letter(KomaKind kind, Side owner) {
  const char c = kUsiLetters[kind];
  return owner == Sente ? c : static_cast<char>(c - 'A' + 'a');
}

// The kind and owner a letter stands for.
bool FromLetter(char c, KomaKind* kind, Side* owner) {
  const bool small = c >= 'a' && c <= 'z';
  const char capital = small ? static_cast<char>(c - 'a' + 'A') : c;
  const char* at = std::find(kUsiLetters, kUsiLetters + kKomaKindCount, capital);
  if (at == kUsiLetters + kKomaKindCount || capital == '\0') return false;
  *kind = static_cast<KomaKind>(at - kUsiLetters);
  *owner = small ? Gote : Sente;
  return true;
}

void AppendBoard(const Kyokumen& p, std::string* out) {
  for (int y = 0; y < 9; ++y) {
    if (y) *out += '/';
    int empty = 0;
    for (int x = 8; x >= 0; --x) {
      const Masu& m = p.At(MakeSquare(x, y));
      if (!m.occupied) {
        ++empty;
        continue;
      }
      if (empty) *out += static_cast<char>('0' + empty);
      empty = 0;
      if (m.promoted) *out += '+';
      *out += Letter(m.kind, m.owner);
    }
    if (empty) *out += static_cast<char>('0' + empty);
  }
}

void AppendHands(const Kyokumen& p, std::string* out) {
  const std::size_t start = out->size();
  for (Side side : {Sente, Gote}) {
    for (KomaKind kind : kHandOrder) {
      const int n = p.Hand(side, kind);
      if (n > 1) *out += std::to_string(n);
      if (n > 0) *out += Letter(kind, side);
    }
  }
  if (out->size() == start) *out += '-';
}

bool Fail(std::string* why, const char* reason) {
  *why = reason;
  return false;
}

bool ReadBoard(std::string_view text, Kyokumen* p, std::string* why) {
  int x = 8, y = 0;
  bool promoted = false;
  for (char c : text) {
    if (c == '/') {
      if (x != -1 || promoted || ++y > 8) return Fail(why, "a SFEN rank that is not nine squares");
      x = 8;
    } else if (c >= '1' && c <= '9') {
      if (promoted || (x -= c - '0') < -1) return Fail(why, "a SFEN rank that is not nine squares");
    } else if (c == '+') {
      if (promoted) return Fail(why, "a SFEN board with '++'");
      promoted = true;
    } else {
      KomaKind kind;
      Side owner;
      if (!FromLetter(c, &kind, &owner)) return Fail(why, "an unknown piece letter in the SFEN");
      if (x < 0) return Fail(why, "a SFEN rank that is not nine squares");
      if (promoted && (kind == OU || kind == KI)) return Fail(why, "a SFEN king or gold promoted");
      p->At(MakeSquare(x--, y)) = {true, owner, kind, promoted};
      promoted = false;
    }
  }
  if (x != -1 || y != 8 || promoted) return Fail(why, "a SFEN board that is not nine ranks");
  return true;
}

bool ReadHands(std::string_view text, Kyokumen* p, std::string* why) {
  if (text == "-") return true;
  int count = 0;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      count = std::min(count * 10 + (c - '0'), 100);
      continue;
    }
    KomaKind kind;
    Side owner;
    if (!FromLetter(c, &kind, &owner) || kind == OU)
      return Fail(why, "a SFEN hand that is not like 2Pb");
    p->Hand(owner, kind) =
        static_cast<std::uint8_t>(std::min(p->Hand(owner, kind) + std::max(count, 1), 100));
    count = 0;
  }
  if (count != 0 || text.empty()) return Fail(why, "a SFEN hand that is not like 2Pb");
  return true;
}

}  // namespace

bool SfenOf(const Kyokumen& position, std::string* sfen, std::string* why) {
  if (position.hands[0][OU] != 0 || position.hands[1][OU] != 0)
    return Fail(why, "a king in hand has no SFEN form");
  std::string text;
  AppendBoard(position, &text);
  text += position.turn == Sente ? " b " : " w ";
  AppendHands(position, &text);
  text += ' ';
  text += std::to_string(position.ply);
  *sfen = std::move(text);
  return true;
}

bool ReadSfenFields(const std::vector<std::string_view>& fields, Kyokumen* position,
                    std::string* why) {
  if (fields.size() < 3 || fields.size() > 4)
    return Fail(why, "a SFEN that is not board, side, hands and move number");
  Kyokumen p;
  if (!ReadBoard(fields[0], &p, why)) return false;
  if (fields[1] != "b" && fields[1] != "w") return Fail(why, "a SFEN side that is not b or w");
  p.turn = fields[1] == "b" ? Sente : Gote;
  if (!ReadHands(fields[2], &p, why)) return false;
  for (int kind = OU; kind <= FU; ++kind) {
    if (p.Count(static_cast<KomaKind>(kind)) > kKomaSet[kind])
      return Fail(why, "a SFEN with more pieces of a kind than a set holds");
  }
  p.ply = 1;
  if (fields.size() == 4) {
    const std::string_view n = fields[3];
    long long ply = 0;
    for (char c : n) {
      if (c < '0' || c > '9') return Fail(why, "a SFEN move number that is not a number");
      ply = std::min<long long>(ply * 10 + (c - '0'), kPlyLimit + 1LL);
    }
    if (ply < 1 || ply > kPlyLimit) return Fail(why, "a SFEN move number out of range");
    p.ply = static_cast<int>(ply);
  }
  *position = p;
  return true;
}

bool IsEvenStartSfen(const std::string& sfen) {
  Kyokumen p;
  std::string why;
  return ReadSfenFields(UsiWords(sfen), &p, &why) && p.IsEven();
}

bool WriteEndSfen(const Kyokumen& end, int lastKingCapture, std::string* out, KifuError* error) {
  std::string sfen;
  if (!SfenOf(end, &sfen, &error->reason)) {
    // The capture that put the last king in hand is named.
    error->ply = lastKingCapture;
    return false;
  }
  *out = sfen + "\n";
  return true;
}

bool WriteSfen(const Kifu& kifu, std::string* out, KifuError* error, KifuLoss* loss) {
  SgBan ban;
  const KifuReplay replay = ReplayKifu(kifu, &ban);
  if (!replay.whole) {
    error->ply = static_cast<int>(replay.made) + 1;
    error->reason = "a move the board refuses";
    return false;
  }
  int lastKingCapture = 0;
  for (std::size_t i = 0; i < kifu.main.moves.size(); ++i) {
    if (kifu.main.moves[i].te.capturesKing) lastKingCapture = static_cast<int>(i) + 1;
  }
  if (!WriteEndSfen(ban.Position(), lastKingCapture, out, error)) return false;
  *loss = MovesOnlyLoss(kifu);
  loss->start = !kifu.main.moves.empty();  // the moves fold into the position they reach
  return true;
}

bool ReadSfen(const std::string& bytes, Kifu* kifu, KifuError* error) {
  if (!RejectNul(bytes, error)) return false;
  std::string_view text = bytes;
  if (StartsWith(text, kBom)) text.remove_prefix(kBom.size());
  LineReader lines(text);
  bool seen = false;
  for (Line line; lines.Next(&line);) {
    std::vector<std::string_view> w = UsiWords(line.text);
    if (w.empty() || w[0][0] == '#') continue;
    if (seen) return Refuse(line, "more than one position", error);
    seen = true;
    if (w[0] == "sfen") w.erase(w.begin());
    std::string why;
    Kyokumen position;
    if (!ReadSfenFields(w, &position, &why)) return Refuse(line, why, error);
    kifu->start = StartAt(position);
  }
  if (!seen) {
    error->line = 1;
    error->reason = "no position";
    return false;
  }
  return true;
}
