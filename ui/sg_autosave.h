#pragma once

// What the autosave file holds: the game's record together with the path and the caption the
// window had, so a restored game opens as it was. The record is the board's own .kqv text; this
// pair is the one place that knows the file's layout, so a richer record format goes in here.

#include <string>

class SgBan;

// The autosave text of `ban` under the window's `path` and `caption`; false when the record
// could not be made.
bool AutosaveText(const SgBan& ban, const std::string& path, const std::string& caption,
                  std::string* text);

// Reads an autosave text onto `ban` (left as it was on failure), with its path and caption.
// False when the text is damaged: anything short of a whole text whose record reads whole.
bool ReadAutosave(const std::string& text, SgBan* ban, std::string* path, std::string* caption);
