#include "record/teai.h"

const Teai* TeaiByName(std::string_view name) {
  for (const Teai& teai : kTeai) {
    if (teai.name == name) return &teai;
  }
  return nullptr;
}

Kyokumen TeaiPosition(const Teai& teai) {
  Kyokumen k = Kyokumen::Even();
  for (std::size_t i = 0; i < teai.count; ++i) k.At(teai.removed[i]) = Masu();
  if (teai.count > 0) k.turn = Gote;
  return k;
}

const Teai* TeaiOf(const Kyokumen& position) {
  for (const Teai& teai : kTeai) {
    if (position.SamePlacement(TeaiPosition(teai))) return &teai;
  }
  return nullptr;
}
