#pragma once

// What the autosave file holds: the game's whole record together with the path and the caption
// the window had, so a restored game opens as it was. The record is written as KIF in UTF-8,
// which keeps what the game holds (names, comments, times, variations, any start); this pair is
// the one place that knows the file's layout. A file of an earlier version holds the board's
// own .kqv text of the line followed instead; the record's text is told by its own format when
// it is read, so both are given back.

#include <string>

struct Kifu;

// The autosave text of `record` under the window's `path` and `caption`; false when the record
// could not be written.
bool AutosaveText(const Kifu& record, const std::string& path, const std::string& caption,
                  std::string* text);

// Reads an autosave text: the window's path and caption, and the record's text, to be read as
// Open reads a record. False when the text is damaged (not whole, or of no version known).
bool ReadAutosave(const std::string& text, std::string* path, std::string* caption,
                  std::string* record);
