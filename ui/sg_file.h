#pragma once

// The files behind Open and Save, read and replaced through the safe file module that the
// record tool shares: only regular files, links followed where the kernel would follow them,
// nothing that could make a command wait.

#include <string>

#include "fileio/safe_file.h"
#include "record/sg_record.h"

class SgBan;

// Replays the game record at `path` on `ban`. True only when the file is a regular file read
// to its end and the record read whole.
bool ReadRecordFile(const std::string& path, SgBan* ban);
