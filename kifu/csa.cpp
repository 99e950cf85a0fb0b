// CSA: http://www2.computer-shogi.org/protocol/record_v22.html
// CSA, the record of the computer-shogi association's protocol: a version line, the start
// position ("PI" for the even start), the side to move first ("+"), then one signed ply per
// line, "+7776FU", naming the piece as it stands after the ply.

#include <algorithm>
#include <cstring>
#include <string_view>

#include "kifu/formats.h"
#include "kifu/lines.h"

namespace {

// Unpromoted pieces go by their kind's code (kKomaCodes); promoted ones by these.
const char* const kCsaNariNames[kKomaKindCount] = {"", "RY", "UM", "", "NG", "NK", "NY", "TO"};

// The even start as a CSA diagram, which some servers write in place of "PI".
const char* const kEvenRows[9] = {
    "P1-KY-KE-GI-KI-OU-KI-GI-KE-KY", "P2 * -HI *  *  *  *  * -KA * ",
    "P3-FU-FU-FU-FU-FU-FU-FU-FU-FU", "P4 *  *  *  *  *  *  *  *  * ",
    "P5 *  *  *  *  *  *  *  *  * ", "P6 *  *  *  *  *  *  *  *  * ",
    "P7+FU+FU+FU+FU+FU+FU+FU+FU+FU", "P8 * +KA *  *  *  *  * +HI * ",
    "P9+KY+KE+GI+KI+OU+KI+GI+KE+KY",
};

void AppendSquare(SquareIndex s, std::string* out) {
  *out += static_cast<char>('1' + FileOf(s));
  *out += static_cast<char>('1' + RankOf(s));
}

}  // namespace

void WriteCsa(const std::vector<Sashite>& plies, std::string* out) {
  out->assign("V2.2\nPI\n+\n");
  out->reserve(out->size() + plies.size() * 8);
  for (const Sashite& te : plies) {
    *out += te.side == Sente ? '+' : '-';
    if (te.IsDrop()) {
      *out += "00";
    } else {
      AppendSquare(te.from, out);
    }
    AppendSquare(te.to, out);
    *out += te.promoted || te.promote ? kCsaNariNames[te.kind] : kKomaCodes[te.kind];
    *out += '\n';
  }
}

namespace {

// The kind a CSA piece name stands for, and whether it names the promoted piece.
bool CsaKind(const std::string& name, KomaKind* kind, bool* promoted) {
  for (int k = 0; k < kKomaKindCount; ++k) {
    if (name == kKomaCodes[k] || (*kCsaNariNames[k] && name == kCsaNariNames[k])) {
      *kind = static_cast<KomaKind>(k);
      *promoted = name != kKomaCodes[k];
      return true;
    }
  }
  return false;
}

bool CsaSquare(const std::string& s, std::size_t at, int* file, int* rank) {
  *file = s[at] - '1';
  *rank = s[at + 1] - '1';
  return *file >= 0 && *file < 9 && *rank >= 0 && *rank < 9;
}

struct CsaState {
  bool position = false;  // a start position was given
  int rows = 0;           // diagram rows P1..P9 seen, in order
  SquareIndex lastTo = kInHand;
  bool ended = false;
};

bool ReadCsaPly(const std::string& st, const Line& line, SgBan* ban, CsaState* state,
                KifuError* error) {
  if (!state->position) return Refuse(line, "a ply before the start position (PI)", error);
  const Side side = st[0] == '+' ? Sente : Gote;
  if (side != ban->Turn())
    return Refuse(line,
                  ban->Turn() == Sente ? "Gote's ply where Sente is to move"
                                       : "Sente's ply where Gote is to move",
                  error);
  if (st.size() != 7) return Refuse(line, "a ply that is not like +7776FU", error);
  KomaKind kind;
  bool named;
  if (!CsaKind(st.substr(5), &kind, &named)) return Refuse(line, "an unknown piece name", error);
  int tf, tr;
  if (!CsaSquare(st, 3, &tf, &tr)) return Refuse(line, "a destination off the board", error);
  const SquareIndex to = MakeSquare(tf, tr);
  if (st.compare(1, 2, "00") == 0) {
    if (named) return Refuse(line, "a drop of a promoted piece", error);
    return PlayRead(ban, kInHand, to, false, kind, &state->lastTo, line, error);
  }
  int ff, fr;
  if (!CsaSquare(st, 1, &ff, &fr)) return Refuse(line, "an origin off the board", error);
  const SquareIndex from = MakeSquare(ff, fr);
  const Koma* koma = ban->KomaAt(from);
  bool promote = false;
  if (koma != nullptr) {
    if (koma->Kind() != kind || (koma->IsPromoted() && !named))
      return Refuse(line, std::string("the piece on the origin is not ") + st.substr(5), error);
    promote = named && !koma->IsPromoted();
  }
  return PlayRead(ban, from, to, promote, kind, &state->lastTo, line, error);
}

bool ReadCsaPosition(const std::string& st, const Line& line, CsaState* state, KifuError* error) {
  if (st == "PI") {
    state->position = true;
    return true;
  }
  if (StartsWith(st, "PI"))
    return Refuse(line, "a handicap start; only the even start is read", error);
  if (st.size() >= 2 && st[1] >= '1' && st[1] <= '9') {
    const int row = st[1] - '1';
    std::string trimmed = st;
    while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
    std::string even = kEvenRows[row];
    while (even.back() == ' ') even.pop_back();
    if (row != state->rows || trimmed != even)
      return Refuse(line, "a position diagram other than the even start", error);
    if (++state->rows == 9) state->position = true;
    return true;
  }
  // Professional records follow the even diagram with the two hands, both empty: "P+", "P-".
  if (st == "P+" || st == "P-") return true;
  return Refuse(line, "pieces placed by hand; only the even start is read", error);
}

// Whether a statement runs to the end of its line, commas and all: a comment, a name, a value.
bool RunsToLineEnd(char first) { return first == '\'' || first == 'N' || first == '$'; }

// Whether a line other than a comment holds what looks like a ply, "+7776FU", anywhere.
bool LooksLikePly(std::string_view text) {
  if (StartsWith(text, "'")) return false;
  for (std::size_t at = 0; at + 7 <= text.size(); ++at) {
    if (text[at] != '+' && text[at] != '-') continue;
    const std::string_view t = text.substr(at + 1, 6);
    if (std::all_of(t.begin(), t.begin() + 4, [](char c) { return c >= '0' && c <= '9'; }) &&
        std::all_of(t.begin() + 4, t.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
      return true;
  }
  return false;
}

bool ReadCsaStatement(const std::string& st, const Line& line, SgBan* ban, CsaState* state,
                      KifuError* error) {
  switch (st[0]) {
    case 'V':
    case 'N':
    case '$':
    case '\'':
    case 'T':
      return true;
    case 'P':
      return ReadCsaPosition(st, line, state, error);
    case '%':
      state->ended = true;
      return true;
    case '+':
    case '-':
      if (st.size() == 1) {
        if (ban->MoveCount() > 0) return Refuse(line, "a side to move after the plies", error);
        if (st[0] == '-') return Refuse(line, "Gote to move first is not the even start", error);
        return true;
      }
      return ReadCsaPly(st, line, ban, state, error);
    default:
      return Refuse(line, "an unknown CSA statement", error);
  }
}

}  // namespace

bool ReadCsa(const std::string& bytes, SgBan* ban, KifuError* error) {
  ban->Clear();
  ban->Init();
  if (!RejectNul(bytes, error)) return false;
  std::string_view text = bytes;
  if (StartsWith(text, kBom)) text.remove_prefix(kBom.size());
  CsaState state;
  LineReader lines(text);
  for (Line line; lines.Next(&line);) {
    if (StartsWith(line.text, "/")) break;  // the next game of a file of several
    // Statements may share a line, comma-separated, up to one that runs to the line's end.
    std::size_t start = 0;
    while (start <= line.text.size() && !state.ended) {
      std::size_t comma = line.text.find(',', start);
      if (comma == std::string::npos ||
          (start < line.text.size() && RunsToLineEnd(line.text[start])))
        comma = line.text.size();
      std::string st(line.text.substr(start, comma - start));
      while (!st.empty() && (st.back() == ' ' || st.back() == '\t')) st.pop_back();
      if (!st.empty() && !ReadCsaStatement(st, line, ban, &state, error)) return false;
      start = comma + 1;
    }
    if (state.ended) break;
  }
  return state.ended || ban->MoveCount() > 0 || RefuseUnreadPlies(text, LooksLikePly, error);
}
