#include "ui/sg_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QSaveFile>
#include <QString>
#include <cerrno>
#include <istream>
#include <sstream>
#include <streambuf>

#include "rules/sg_ban.h"

namespace {

// Reads a file descriptor, which it owns, through a buffer of its own.
class FdBuf : public std::streambuf {
 public:
  explicit FdBuf(int fd) : fd(fd) {}
  ~FdBuf() override { close(fd); }
  FdBuf(const FdBuf&) = delete;
  FdBuf& operator=(const FdBuf&) = delete;

 protected:
  int_type underflow() override {
    ssize_t n;
    do {
      n = read(fd, buffer, sizeof buffer);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) return traits_type::eof();
    setg(buffer, buffer, buffer + n);
    return traits_type::to_int_type(buffer[0]);
  }

 private:
  int fd;
  char buffer[1 << 16];
};

// A descriptor open for reading on the regular file at `path`, or -1. Opening does not wait
// (a pipe without a writer would hold it for ever), and the type is checked on the opened file
// itself, so a file swapped in meanwhile cannot slip through.
int OpenRegularFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return -1;
  }
  return fd;
}

// Whether `path` is a regular file or names nothing yet; other failures are left to the write.
bool IsRegularOrAbsent(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return true;
  return S_ISREG(info.st_mode);
}

}  // namespace

bool RecordText(const SgBan& ban, std::string* text) {
  std::ostringstream out;
  if (!ban.Save(out)) return false;
  *text = out.str();
  return true;
}

bool ReadRecordFile(const std::string& path, std::string* record) {
  const int fd = OpenRegularFile(path);
  if (fd < 0) return false;
  FdBuf buf(fd);
  std::istream in(&buf);
  SgBan trial;
  return trial.Load(in) && RecordText(trial, record);
}

bool ReadRegularFile(const std::string& path, std::string* bytes) {
  const int fd = OpenRegularFile(path);
  if (fd < 0) return false;
  FdBuf buf(fd);
  bytes->clear();
  char chunk[1 << 16];
  std::streamsize n;
  while ((n = buf.sgetn(chunk, sizeof chunk)) > 0)
    bytes->append(chunk, static_cast<std::size_t>(n));
  return true;
}

bool WriteFileSafely(const std::string& path, const std::string& data) {
  if (!IsRegularOrAbsent(path)) return false;
  QSaveFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly)) return false;
  // commit() alone is not trusted: it has been seen to succeed after writes failed on a full
  // disk, so every step is checked and the temporary file is dropped on the first failure.
  const auto size = static_cast<qint64>(data.size());
  const bool written =
      file.write(data.data(), size) == size && file.flush() && file.error() == QFileDevice::NoError;
  if (!written) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}
