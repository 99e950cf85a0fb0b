#pragma once

// The files behind Open and Save, read and replaced through the safe file module that the
// record tool shares: only regular files, links followed where the kernel would follow them,
// nothing that could make a command wait.

#include <string>

#include "fileio/safe_file.h"
#include "record/sg_record.h"

class SgBan;

// Replays the game record at `path` on `ban`. True only when the file is a regular file read
// to its end and the record read whole; otherwise `why`, when the file could not be read, says
// why.
bool ReadRecordFile(const std::string& path, SgBan* ban, std::string* why = nullptr);
// The same for a record's text.
bool ReadRecordBytes(const std::string& bytes, SgBan* ban);
