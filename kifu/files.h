#pragma once

#include <string>

// Whole-file reading, and writing that replaces a file only once the new one is complete.

// False with the system's reason when the file cannot be read.
bool ReadWholeFile(const std::string& path, std::string* bytes, std::string* why);

// Writes to a temporary file beside `path`, flushes it to the disk and renames it over `path`,
// so that a reader sees either the old file or the whole new one, never a part. An existing
// file keeps its permissions. A symbolic link stays and the file it names is replaced; a path that
// names something other than a regular file (a pipe, a device) is refused. False with the
// reason, and `path` untouched, on any failure.
bool WriteFileAtomically(const std::string& path, const std::string& data, std::string* why);
