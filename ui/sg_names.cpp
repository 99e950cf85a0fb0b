#include "ui/sg_names.h"

#include "kifu/notation.h"
#include "ui/sg_lang.h"

namespace {

// The squares' names as the catalogue has them, file then rank: "5" and "e" in English.
constexpr const char* kFileNames[9] = {
    TrMark("SgNames", "１"), TrMark("SgNames", "２"), TrMark("SgNames", "３"),
    TrMark("SgNames", "４"), TrMark("SgNames", "５"), TrMark("SgNames", "６"),
    TrMark("SgNames", "７"), TrMark("SgNames", "８"), TrMark("SgNames", "９")};
constexpr const char* kRankNames[9] = {
    TrMark("SgNames", "一"), TrMark("SgNames", "二"), TrMark("SgNames", "三"),
    TrMark("SgNames", "四"), TrMark("SgNames", "五"), TrMark("SgNames", "六"),
    TrMark("SgNames", "七"), TrMark("SgNames", "八"), TrMark("SgNames", "九")};
// Every piece's name under "Koma", which the promotion question also looks its piece up in.
[[maybe_unused]] constexpr const char* kPieceNames[] = {
    TrMark("Koma", "玉"),   TrMark("Koma", "飛"), TrMark("Koma", "角"),   TrMark("Koma", "金"),
    TrMark("Koma", "銀"),   TrMark("Koma", "桂"), TrMark("Koma", "香"),   TrMark("Koma", "歩"),
    TrMark("Koma", "龍"),   TrMark("Koma", "馬"), TrMark("Koma", "成銀"), TrMark("Koma", "成桂"),
    TrMark("Koma", "成香"), TrMark("Koma", "と")};

}  // namespace

std::string SquareName(SquareIndex square) {
  return Tr("SgNames", kFileNames[FileOf(square)]) + Tr("SgNames", kRankNames[RankOf(square)]);
}

std::string SideName(Side side) {
  return side == Sente ? Tr("SgNames", "先手") : Tr("SgNames", "後手");
}

std::string PieceName(KomaKind kind, bool promoted) {
  return Tr("Koma", KifKomaName(kind, promoted));
}
