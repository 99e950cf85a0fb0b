#pragma once

// The records of other shogi programs behind Open and Save: the file dialogs' filters and the
// calls into the record library (kifu/). A .kqv goes its own way, through SgBan::Load and Save.

#include <string>

#include "kifu/formats.h"
#include "rules/sg_ban.h"

// What a file holds: the board's own record or one of the library's formats.
struct RecordKind {
  bool kqv = true;
  Format format = Format::Kif;
};

// The filters of the Open and Save dialogs in the language in use, written for
// TFileDialog::SetFilter.
std::string OpenFilter();
std::string SaveFilter();

// What Save writes to `path`: the kind its extension names, else that of the chosen filter
// (1-based, as TFileDialog::FilterIndex counts).
RecordKind SaveKindOf(const std::string& path, int filterIndex);

// The game on `ban` as `format`, byte for byte what `rezo-kifu export` writes; false when the
// format cannot express the game.
bool KifuText(const SgBan& ban, Format format, std::string* text);

// How far a record of another program was played.
enum class KifuRead : std::uint8_t {
  Whole,    // every ply
  Partial,  // up to the ply the board refused
  Refused,  // not at all: no such format, not a regular file, or damaged before any ply
};

// Reads the record at `path` in the format `rezo-kifu import` reads it in, making its plies on
// `trial`. For Partial, `stopped` is the ply the board refused and `trial` holds those before.
KifuRead ReadKifuFile(const std::string& path, SgBan* trial, int* stopped);
