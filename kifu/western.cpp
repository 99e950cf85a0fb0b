#include "kifu/western.h"

#include "kifu/ki2.h"
#include "kifu/usi.h"

void AppendWesternMove(const SgBan& ban, const Sashite& te, std::string* out) {
  if (te.promoted) *out += '+';
  *out += kUsiLetters[te.kind];
  if (te.IsDrop()) {
    *out += '*';
    AppendUsiSquare(te.to, out);
    return;
  }
  // A drop is told by its "*", so only the pieces on the board can make the move ambiguous.
  if (Ki2Candidates(ban, te.kind, te.promoted, te.to).size() > 1) AppendUsiSquare(te.from, out);
  *out += ban.IsOccupied(te.to) ? 'x' : '-';
  AppendUsiSquare(te.to, out);
  if (te.promote) {
    *out += '+';
  } else if (te.couldPromote) {
    *out += '=';
  }
}

std::string WesternMoveText(const SgBan& ban, const Sashite& te) {
  std::string text;
  AppendWesternMove(ban, te, &text);
  return text;
}
