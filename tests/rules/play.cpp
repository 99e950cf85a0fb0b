#include "play.h"

#include <sstream>

SquareIndex Sq(const std::string& xy) { return MakeSquare(xy.at(0) - '0', xy.at(1) - '0'); }

std::set<int> SquareSet(const std::string& list) {
  std::set<int> out;
  std::istringstream in(list);
  std::string xy;
  while (in >> xy) out.insert(Sq(xy).Code());
  return out;
}

SquareIndex Rotate(SquareIndex s) { return SquareIndex(80 - s.Code()); }

namespace {

bool PlayPly(SgBan& ban, const std::string& ply, bool rotate) {
  auto square = [rotate](const std::string& xy) { return rotate ? Rotate(Sq(xy)) : Sq(xy); };
  if (ply.size() == 5 && ply[2] == '*') {
    for (int k = 0; k < kKomaKindCount; ++k) {
      if (ply.compare(0, 2, kKomaCodes[k]) == 0) {
        return ban.Drop(ban.MochiIndexOfKind(static_cast<KomaKind>(k)), square(ply.substr(3)));
      }
    }
    return false;
  }
  if ((ply.size() == 5 || (ply.size() == 6 && ply[5] == '+')) && ply[2] == '-') {
    return ban.Move(square(ply.substr(0, 2)), square(ply.substr(3, 2)), ply.size() == 6);
  }
  return false;
}

}  // namespace

std::string PlayPlies(SgBan& ban, const std::string& script, bool rotate) {
  std::istringstream in(script);
  std::string ply;
  while (in >> ply) {
    if (!PlayPly(ban, ply, rotate)) return ply;
  }
  return "";
}

std::string PlayAs(SgBan& ban, Side mover, const std::string& script) {
  const bool rotate = mover == Gote;
  bool rookHome = true;
  auto pass = [&] {
    const bool made = PlayPly(ban, rookHome ? "71-61" : "61-71", rotate);
    rookHome = !rookHome;
    return made;
  };
  if (ban.Turn() != mover && !pass()) return "opening pass";
  std::istringstream in(script);
  std::string ply;
  while (in >> ply) {
    if (!PlayPly(ban, ply, rotate)) return ply;
    if (!pass()) return "pass after " + ply;
  }
  return "";
}
