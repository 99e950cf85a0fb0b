#include "sg_ban.h"

#include <algorithm>
#include <memory>

SgBan::SgBan() { Init(); }

SgBan::~SgBan() { Clear(); }

void SgBan::Swap(SgBan* other) {
  std::swap(moveCount, other->moveCount);
  std::swap(turnShift, other->turnShift);
  for (int side = 0; side < 2; ++side) {
    banKoma[side].swap(other->banKoma[side]);
    mochiKoma[side].swap(other->mochiKoma[side]);
  }
  squares.swap(other->squares);
  komas.swap(other->komas);
  history.swap(other->history);
  std::swap(keepsHistory, other->keepsHistory);
}

void SgBan::DropHistory() {
  history.clear();
  keepsHistory = false;
}

void SgBan::Clear() {
  for (KomaList* list : {&banKoma[0], &banKoma[1], static_cast<KomaList*>(&mochiKoma[0]),
                         static_cast<KomaList*>(&mochiKoma[1])}) {
    list->clear();
  }
  for (Koma* koma : komas) delete koma;
  komas.clear();
  history.clear();
}

namespace {

struct Placement {
  KomaKind kind;
  int x;
  int y;
};

// One side's pieces in the order they are set up; the pawns follow, file 0 to file 8.
constexpr Placement kSenteSetup[] = {{OU, 4, 8}, {KI, 3, 8}, {KI, 5, 8}, {GI, 2, 8},
                                     {GI, 6, 8}, {KE, 1, 8}, {KE, 7, 8}, {KY, 0, 8},
                                     {KY, 8, 8}, {HI, 1, 7}, {KA, 7, 7}};
constexpr Placement kGoteSetup[] = {{OU, 4, 0}, {KI, 3, 0}, {KI, 5, 0}, {GI, 2, 0},
                                    {GI, 6, 0}, {KE, 1, 0}, {KE, 7, 0}, {KY, 0, 0},
                                    {KY, 8, 0}, {HI, 7, 1}, {KA, 1, 1}};

}  // namespace

void SgBan::Init() {
  moveCount = 0;
  turnShift = 0;
  squares.assign(kSquareCount, nullptr);
  for (const Placement& p : kSenteSetup) AddKoma(NewKoma(p.kind, MakeSquare(p.x, p.y), Sente));
  for (int x = 0; x < 9; ++x) AddKoma(new KomaFU(MakeSquare(x, 6), Sente));
  for (const Placement& p : kGoteSetup) AddKoma(NewKoma(p.kind, MakeSquare(p.x, p.y), Gote));
  for (int x = 0; x < 9; ++x) AddKoma(new KomaFU(MakeSquare(x, 2), Gote));
}

void SgBan::SetUp(const Kyokumen& position) {
  Clear();
  squares.assign(kSquareCount, nullptr);
  moveCount = position.ply > 1 ? position.ply - 1 : 0;
  turnShift = (moveCount % 2 != 0) != (position.turn == Gote) ? 1 : 0;
  for (int code = 0; code < kSquareCount; ++code) {
    const Masu& m = position.squares[code];
    if (!m.occupied) continue;
    Koma* koma = NewKoma(m.kind, SquareIndex(code), m.owner);
    koma->Promote(m.promoted);
    AddKoma(koma);
  }
  for (Side side : {Sente, Gote}) {
    for (int kind = OU; kind <= FU; ++kind) {
      const KomaKind k = static_cast<KomaKind>(kind);
      for (int n = position.Hand(side, k); n > 0; --n) AddKoma(NewKoma(k, kInHand, side));
    }
  }
}

Kyokumen SgBan::Position() const {
  Kyokumen position;
  for (int side = 0; side < 2; ++side) {
    for (const Koma* koma : banKoma[side])
      position.At(koma->Square()) = {true, koma->Owner(), koma->Kind(), koma->IsPromoted()};
    for (const Koma* koma : mochiKoma[side]) ++position.hands[side][koma->Kind()];
  }
  position.turn = Turn();
  position.ply = moveCount + 1;
  return position;
}

// Each move of the history is taken back on the copy as Undo takes it back on the board.
Kyokumen SgBan::PositionBefore(int moves) const {
  Kyokumen position = Position();
  auto rec = history.rbegin();
  for (; moves > 0 && rec != history.rend(); --moves, ++rec) {
    const MoveKoma& m = *rec;
    const Side mover = OtherSide(position.turn);
    const Masu moved = position.At(m.To());
    if (m.From() == kInHand) {
      ++position.Hand(mover, moved.kind);
    } else {
      position.At(m.From()) = {true, mover, moved.kind, moved.promoted && !m.Promote()};
    }
    position.At(m.To()) = Masu{};
    if (const Koma* captured = CapturedKoma(m)) {
      position.At(m.To()) = {true, position.turn, captured->Kind(), m.CapturedPromoted()};
      --position.Hand(mover, captured->Kind());
    }
    position.turn = mover;
    --position.ply;
  }
  return position;
}

bool SgBan::AddKoma(Koma* koma) {
  std::unique_ptr<Koma> owned(koma);
  if (komas.size() >= static_cast<std::size_t>(kMostKoma)) return false;
  koma->SetNumber(static_cast<std::uint8_t>(komas.size()));
  komas.push_back(koma);
  owned.release();  // the table owns it now, whatever fails below
  const int side = koma->Owner() == Sente ? 0 : 1;
  if (koma->Square() == kInHand) {
    mochiKoma[side].push_back(koma);
    return true;
  }
  squares[koma->Square().Code()] = koma;
  banKoma[side].push_back(koma);
  return true;
}

int SgBan::MochiIndexOfKind(KomaKind kind) const {
  int index = 0;
  for (const Koma* koma : *Mochi(Turn())) {
    if (koma->Kind() == kind) return index;
    ++index;
  }
  return index;
}

void SortMochiKoma(MochiKoma* hand) {
  if (hand->size() < 2) return;
  std::vector<Koma*> sorted(hand->begin(), hand->end());
  hand->clear();
  std::sort(sorted.begin(), sorted.end(),
            [](const Koma* a, const Koma* b) { return a->Kind() < b->Kind(); });
  hand->insert(hand->end(), sorted.begin(), sorted.end());
}
