#pragma once

// The files behind Open and Save. Only regular files are read or replaced (symbolic links are
// followed): a pipe, device, socket or folder is refused at once, so no command can block on one.

#include <string>

class SgBan;

// The game's record as SgBan::Save writes it; false when it could not be written whole.
bool RecordText(const SgBan& ban, std::string* text);

// Reads the game record at `path` on a trial board. True only when the record read whole; then
// `record` holds the replayed game as SgBan::Save writes it, which loads again without fail.
bool ReadRecordFile(const std::string& path, std::string* record);

// The bytes of the regular file at `path`; false when it is not one or cannot be read whole.
bool ReadRegularFile(const std::string& path, std::string* bytes);

// Writes `data` to `path` through a temporary file in the same folder that replaces the file
// only when every byte was written; an existing file survives any failure. A path naming
// something other than a regular file is refused and left alone.
bool WriteFileSafely(const std::string& path, const std::string& data);
