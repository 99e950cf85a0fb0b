#include "ui/sg_file.h"

#include <cstring>
#include <istream>
#include <sstream>

#include "rules/sg_ban.h"

bool ReadRecordFile(const std::string& path, SgBan* ban, std::string* why) {
  const int fd = OpenRegularFile(path, why);
  if (fd < 0) return false;
  FileReadBuf buf(fd);
  std::istream in(&buf);
  const bool loaded = ban->Load(in);
  if (!buf.Good()) {
    if (why != nullptr) *why = std::strerror(buf.Error());
    return false;
  }
  return loaded;
}

bool ReadRecordBytes(const std::string& bytes, SgBan* ban) {
  std::istringstream in(bytes);
  return ban->Load(in);
}
