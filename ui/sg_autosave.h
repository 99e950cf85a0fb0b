#pragma once

// What the autosave file holds: the game's whole record together with the window's place in
// it (the path and caption it had, the line followed and how far along it the board stood), so
// a restored game opens as it was. The record is written as KIF in UTF-8, which keeps what the
// game holds (names, comments, times, variations, any start); this pair is the one place that
// knows the file's layout. A file of an earlier version holds the board's own .kqv text of the
// line followed, or no line and place; the record's text is told by its own format when it is
// read, so every version is given back.

#include <cstddef>
#include <streambuf>
#include <string>

#include "record/kifu_tree.h"

struct Kifu;

struct AutosavePlace {
  std::string path;
  std::string caption;
  KifuPath line;                                     // the line followed
  std::size_t shown = static_cast<std::size_t>(-1);  // moves along it; past its end when not kept
};

// The autosave text of `record` with the window's `place`; false when the record could not be
// written.
bool AutosaveText(const Kifu& record, const AutosavePlace& place, std::string* text);

// The same text handed to `out` as it is made, for a record too long to hold its text whole
// beside the game: the record is written twice, first only to count its length.
bool WriteAutosave(const Kifu& record, const AutosavePlace& place, std::streambuf* out);
// Records with more moves than this on their main line are written by WriteAutosave.
constexpr std::size_t kAutosaveStreamedPlies = 2000000;

// Reads an autosave text: the window's place, and the record's text, to be read as Open reads
// a record. False when the text is damaged (not whole, or of no version known).
bool ReadAutosave(const std::string& text, AutosavePlace* place, std::string* record);
