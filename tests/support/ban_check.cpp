#include "tests/support/ban_check.h"

#include <array>
#include <set>
#include <sstream>

namespace {

std::string Where(const Koma* koma) {
  std::ostringstream out;
  out << "piece kind " << int{koma->Kind()} << " owner " << int{koma->Owner()} << " square "
      << koma->Square().Code();
  return out.str();
}

std::string CheckList(const SgBan& ban, const std::list<Koma*>& list, Side side, bool inHand,
                      std::set<const Koma*>* seen) {
  for (const Koma* koma : list) {
    if (!seen->insert(koma).second) return "a piece is in two lists: " + Where(koma);
    if (koma->Owner() != side) return "a piece in the wrong side's list: " + Where(koma);
    if ((koma->Kind() == OU || koma->Kind() == KI) && koma->IsPromoted()) {
      return "a promoted king or gold: " + Where(koma);
    }
    if (inHand) {
      if (koma->Square() != kInHand) return "a hand piece not in hand: " + Where(koma);
      if (koma->IsPromoted()) return "a promoted piece in hand: " + Where(koma);
    } else if (!IsBoardSquare(koma->Square()) || ban.KomaAt(koma->Square()) != koma) {
      return "a board piece its square does not name: " + Where(koma);
    }
  }
  return "";
}

// The last record names the piece that stands on its square and, for a capture, a piece that
// now lies in the mover's hand: a record that names pieces wrongly shows there first. Only the
// last one, so that a check per ply stays linear in the game.
std::string LastMoveError(const SgBan& ban) {
  if (ban.History().empty()) return "";
  const MoveKoma& last = ban.History().back();
  const Koma* moved = ban.MovedKoma(last);
  if (moved == nullptr || ban.KomaAt(last.To()) != moved) {
    return "the last record names a piece not on its square " + std::to_string(last.To().Code());
  }
  const Koma* captured = ban.CapturedKoma(last);
  if (last.Captures() && (captured == nullptr || captured->Square() != kInHand ||
                          captured->Owner() != moved->Owner())) {
    return "the last record's captured piece is not in the mover's hand";
  }
  return "";
}

}  // namespace

std::string BanInvariantError(const SgBan& ban) {
  std::set<const Koma*> seen;
  for (Side side : {Sente, Gote}) {
    std::string error = CheckList(ban, ban.BanKoma(side), side, false, &seen);
    if (error.empty()) error = CheckList(ban, *ban.Mochi(side), side, true, &seen);
    if (!error.empty()) return error;
  }
  if (seen.size() != 40) return "piece count " + std::to_string(seen.size());
  for (int code = 0; code < kSquareCount; ++code) {
    const Koma* koma = ban.KomaAt(SquareIndex(code));
    if (koma != nullptr && seen.count(koma) == 0) {
      return "square " + std::to_string(code) + " names a piece in no list";
    }
  }
  // A board that keeps no history has none to check.
  if (ban.KeepsHistory() ? static_cast<int>(ban.History().size()) != ban.MoveCount()
                         : !ban.History().empty()) {
    return "history holds " + std::to_string(ban.History().size()) + " records for " +
           std::to_string(ban.MoveCount()) + " moves";
  }
  return LastMoveError(ban);
}

std::string DescribeBan(const SgBan& ban) {
  std::ostringstream out;
  for (int code = 0; code < kSquareCount; ++code) {
    const Koma* koma = ban.KomaAt(SquareIndex(code));
    if (koma == nullptr) {
      out << '.';
    } else {
      out << (koma->Owner() == Sente ? 'S' : 'G') << int{koma->Kind()}
          << (koma->IsPromoted() ? '+' : ' ');
    }
    out << (code % 9 == 8 ? '\n' : ' ');
  }
  for (Side side : {Sente, Gote}) {
    std::array<int, kKomaKindCount> counts{};
    for (const Koma* koma : *ban.Mochi(side)) ++counts[koma->Kind()];
    out << "hand " << int{side} << ':';
    for (int count : counts) out << ' ' << count;
    out << '\n';
  }
  out << "moves " << ban.MoveCount() << " history " << ban.History().size() << '\n';
  return out.str();
}
