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
  return "";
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
