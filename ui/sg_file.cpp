#include "ui/sg_file.h"

#include <istream>

#include "rules/sg_ban.h"

bool ReadRecordFile(const std::string& path, SgBan* ban) {
  const int fd = OpenRegularFile(path);
  if (fd < 0) return false;
  FileReadBuf buf(fd);
  std::istream in(&buf);
  return ban->Load(in) && buf.Good();
}
