#pragma once

// The records behind Open, Save and Paste: the file dialogs' filters, and reading and writing a
// game's record through the record library (kifu/) in every format it knows, the board's own
// .kqv included. One path reads them all: the record is read into a Kifu and played on a trial
// board, or, for .kqv, replayed as SgBan::Load replays it.

#include <string>

#include "kifu/formats.h"
#include "record/kifu.h"
#include "rules/sg_ban.h"

// What a file holds: the board's own record or one of the library's formats.
struct RecordKind {
  bool kqv = true;
  Format format = Format::Kif;
};

// The filters of the Open and Save dialogs in the language in use, written for
// TFileDialog::SetFilter. Without `kqv`, Save offers only the formats that can hold a game from
// any start.
std::string OpenFilter();
std::string SaveFilter(bool kqv = true);

// What Save writes to `path`: the kind its extension names, else that of the chosen filter
// (1-based, as TFileDialog::FilterIndex counts, in the list SaveFilter(kqv) made).
RecordKind SaveKindOf(const std::string& path, int filterIndex, bool kqv = true);

// How far a record was played.
enum class KifuRead : std::uint8_t {
  Whole,    // every move
  Partial,  // up to the move the board refused
  Refused,  // not at all: no such format, not a regular file, or damaged before any move
};

// What reading a record came to.
struct RecordRead {
  KifuRead result = KifuRead::Refused;
  Kifu kifu;        // the record as read, as far as it was played
  KifuError error;  // why it is not whole: line, move and reason
  std::string why;  // a file that could not be read: the system's reason
};

// Reads the record at `path` in the format its name tells (any other name is read as a .kqv, as
// it always was) and plays it on `trial`, set up at its start. For Partial, error.ply is the
// move the board refused and `trial` holds those before it.
void ReadRecordAt(const std::string& path, SgBan* trial, RecordRead* read);
// The same for a record or a position given as text (a paste), its format told from the text.
void ReadRecordText(const std::string& text, SgBan* trial, RecordRead* read);

// `record` as `kind`'s text; false, with the reason, when the format cannot hold it. A .kqv is
// written from `end`, the board after the record's moves, or when that is null from a board of
// its own. `loss` (when not null) receives what the format left out.
bool RecordTextOf(const Kifu& record, const SgBan* end, const RecordKind& kind, std::string* text,
                  KifuError* error, KifuLoss* loss = nullptr);

// Whether a writer left nothing out.
bool Lossless(const KifuLoss& loss);
