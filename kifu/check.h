#pragma once

#include <ostream>
#include <string>

#include "kifu/formats.h"
#include "kifu/kqv.h"

// The reports of `rezo-kifu check`: every entry with its line, numbers, move and, when the
// replay skipped it, why; where the stream failed; whether the count matched; the first
// departure from standard shogi; a summary line.

// Whether the record replayed every entry and was read whole with a matching count.
bool KqvClean(const KqvReport& report);

// Lines "NAME:LINE: ..." and a closing summary "NAME: ...".
void WriteCheckText(const std::string& name, const KqvReport& report, std::ostream& out);

// One JSON object for the file (the caller puts the objects of all files in one document).
void WriteCheckJson(const std::string& name, const KqvReport& report, std::ostream& out);

// The report of `rezo-kifu check` on a record in another format: its start, how many moves were
// read, where the read stopped when it did not read whole, and the first departure from
// standard shogi among the moves read.
struct RecordCheck {
  Format format = Format::Kif;
  bool evenStart = true;
  std::size_t moves = 0;
  bool whole = true;
  KifuError error;  // when not whole
  Departure departure;
};

// Reads the record as import does and replays its moves to find the departure.
RecordCheck CheckRecord(Format format, const std::string& bytes);
// The same for a record read already, whole or not.
RecordCheck CheckRecord(Format format, const Kifu& kifu, bool whole, const KifuError& error);

// "ply 9: refused: path blocked: \"   9 ..\"": a read error as the tool says it.
std::string ReadErrorText(const KifuError& error);

// Lines "NAME:LINE: ..." for the error and the departure, then the summary "NAME: ...".
void WriteRecordCheckText(const std::string& name, const RecordCheck& check, std::ostream& out);
// One JSON object for the file, as WriteCheckJson gives for a .kqv record.
void WriteRecordCheckJson(const std::string& name, const RecordCheck& check, std::ostream& out);
