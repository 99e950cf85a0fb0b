#pragma once

// The handicaps (手合割, teai): the even start with some of the upper side's (上手, Gote's)
// pieces taken out of play, the upper side moving first. KIF names them on its 手合割 line;
// CSA lists the pieces taken out after PI. Both read and write them from this one table.

#include <cstddef>
#include <string_view>

#include "rules/kyokumen.h"

struct Teai {
  std::string_view name;    // KIF's name: "香落ち"
  std::size_t count;        // how many pieces are taken out
  SquareIndex removed[10];  // the squares of the even start they stand on
};

namespace teai_squares {
// The squares of Gote's back two ranks, named as records write them: k11 is １一.
constexpr SquareIndex k11 = MakeSquare(0, 0), k21 = MakeSquare(1, 0), k31 = MakeSquare(2, 0),
                      k41 = MakeSquare(3, 0), k61 = MakeSquare(5, 0), k71 = MakeSquare(6, 0),
                      k81 = MakeSquare(7, 0), k91 = MakeSquare(8, 0), k22 = MakeSquare(1, 1),
                      k82 = MakeSquare(7, 1);
}  // namespace teai_squares

// The even start (平手) first, then every handicap KIF names. 上手's left is file 1 (it faces
// the other way): 香落ち takes out the lance on １一, 右香落ち the one on ９一.
inline constexpr Teai kTeai[] = {
    {"平手", 0, {}},
    {"香落ち", 1, {teai_squares::k11}},
    {"右香落ち", 1, {teai_squares::k91}},
    {"角落ち", 1, {teai_squares::k22}},
    {"飛車落ち", 1, {teai_squares::k82}},
    {"飛香落ち", 2, {teai_squares::k82, teai_squares::k11}},
    {"二枚落ち", 2, {teai_squares::k82, teai_squares::k22}},
    {"三枚落ち", 3, {teai_squares::k82, teai_squares::k22, teai_squares::k11}},
    {"四枚落ち", 4, {teai_squares::k82, teai_squares::k22, teai_squares::k11, teai_squares::k91}},
    {"五枚落ち",
     5,
     {teai_squares::k82, teai_squares::k22, teai_squares::k11, teai_squares::k91,
      teai_squares::k81}},
    {"左五枚落ち",
     5,
     {teai_squares::k82, teai_squares::k22, teai_squares::k11, teai_squares::k91,
      teai_squares::k21}},
    {"六枚落ち",
     6,
     {teai_squares::k82, teai_squares::k22, teai_squares::k11, teai_squares::k91, teai_squares::k21,
      teai_squares::k81}},
    {"左七枚落ち",
     7,
     {teai_squares::k82, teai_squares::k22, teai_squares::k11, teai_squares::k91, teai_squares::k21,
      teai_squares::k81, teai_squares::k31}},
    {"右七枚落ち",
     7,
     {teai_squares::k82, teai_squares::k22, teai_squares::k11, teai_squares::k91, teai_squares::k21,
      teai_squares::k81, teai_squares::k71}},
    {"八枚落ち",
     8,
     {teai_squares::k82, teai_squares::k22, teai_squares::k11, teai_squares::k91, teai_squares::k21,
      teai_squares::k81, teai_squares::k31, teai_squares::k71}},
    {"十枚落ち",
     10,
     {teai_squares::k82, teai_squares::k22, teai_squares::k11, teai_squares::k91, teai_squares::k21,
      teai_squares::k81, teai_squares::k31, teai_squares::k71, teai_squares::k41,
      teai_squares::k61}},
};

// The handicap of this name; null when there is none.
const Teai* TeaiByName(std::string_view name);
// The start of a handicap: the even start without those pieces, at move 1, Gote to move (Sente
// for 平手).
Kyokumen TeaiPosition(const Teai& teai);
// The handicap whose start this is (the move number is not asked); null when it is none.
const Teai* TeaiOf(const Kyokumen& position);
