#pragma once

// Reading and replacing files for the board and the record tool alike, so that both treat
// pipes, devices, links and full disks the same way.
//
// Only regular files are read or replaced. A read never waits: a pipe without a writer is
// refused at once, as is /dev/zero. A write goes to a temporary file beside the target, is
// synced to the disk and renamed over it, so a reader sees the old file or the whole new one;
// the temporary file is never left behind, and the target keeps its permissions, and its owner
// and group where the system lets the writer keep them (root's save of a user's file leaves it
// the user's). Other hard links to the target keep the old content. A folder that takes no new
// file refuses the write, even of a target the caller may write (kFolderTakesNoNewFile).
//
// A symbolic link is followed to the file it names, but only where the kernel's
// fs.protected_symlinks would follow it: the link is the writer's own or its folder owner's, or
// its folder is not sticky and world-writable (like /tmp). A link that names nothing, and a
// loop of links, are refused. A path naming one of the process's open streams (/dev/stdout,
// /dev/stderr, /dev/fd/N, /proc/self/fd/N) is written in place, appending where the stream
// appends.
//
// Every function answers false with a short reason in `why` (when given) on failure.

#include <sys/types.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <streambuf>
#include <string>
#include <vector>

// A descriptor open for reading on the regular file at `path`, or -1.
int OpenRegularFile(const std::string& path, std::string* why = nullptr);

// The whole regular file at `path`.
bool ReadRegularFile(const std::string& path, std::string* bytes, std::string* why = nullptr);

// Reads a descriptor, which it owns and closes, through a buffer of its own. A failed read
// ends the text; Good then says whether it ended at the end of the file.
class FileReadBuf : public std::streambuf {
 public:
  explicit FileReadBuf(int fd) : fd(fd) {}
  ~FileReadBuf() override;
  FileReadBuf(const FileReadBuf&) = delete;
  FileReadBuf& operator=(const FileReadBuf&) = delete;

  bool Good() const { return error == 0; }
  int Error() const { return error; }

 protected:
  int_type underflow() override;

 private:
  int fd;
  int error = 0;
  char buffer[1 << 16];
};

// The reason WriteFileSafely gives when the target's folder takes no new file.
constexpr char kFolderTakesNoNewFile[] =
    "the folder allows no new file, and a save writes one beside the old file before it takes "
    "the old one's place; make the folder writable, or save to another folder";

// Replaces the file at `path` with `data` as described above; on failure `path` is untouched.
// The target must be one the caller may write, as open(path, O_WRONLY) would decide.
// Writes may run on several threads at once; each temporary file's name is kept for
// RemovePendingWrite.
bool WriteFileSafely(const std::string& path, const std::string& data, std::string* why = nullptr);

// Makes a file's data a piece at a time: writes it to `out`, and answers false to give the
// write up.
using FileMaker = std::function<bool(std::streambuf* out)>;
// The same with the data made as it is written, so that memory never holds the whole of it.
// A `make` that gives up fails the write with `why` empty; the target stays as it was.
bool WriteFileSafely(const std::string& path, const FileMaker& make, std::string* why = nullptr);

// Whether WriteFileSafely writes `path` in place, as one of the process's open streams, where
// nothing written can be taken back.
bool NamesOpenStream(const std::string& path);

// Removes the temporary files of the writes in progress (a batch's among them), if there are
// any. Safe to call from a signal handler, which must then end the process rather than return
// into the write.
void RemovePendingWrite();

struct TempFile;

// Many files replaced as WriteFileSafely replaces one, made durable together at a fraction of
// its cost: Add writes each to a temporary file beside its target without waiting for the
// disk; Commit makes them all durable at once (one syncfs for each file system they are on),
// then renames each over its target and syncs each folder once. Until its rename every target
// keeps its old content whole, so a failure of the sync fails each file it covers, and none
// of those is renamed. Temporary files not committed go with the batch, or with
// RemovePendingWrite on a signal. Not for two threads at once.
class SafeBatch {
 public:
  struct Failure {
    std::string path;  // as given to Add
    std::string why;
  };

  // `sync` makes a file system durable given a descriptor on it (syncfs; tests give others).
  explicit SafeBatch(int (*sync)(int) = ::syncfs);
  ~SafeBatch();
  SafeBatch(const SafeBatch&) = delete;
  SafeBatch& operator=(const SafeBatch&) = delete;

  // Writes `data` for `path`, checked as WriteFileSafely checks it; false with the reason, and
  // nothing left of it, when it cannot be written. A path naming an open stream is written
  // there at once.
  bool Add(const std::string& path, const std::string& data, std::string* why = nullptr);
  // The same with the data made as it is written, as WriteFileSafely makes it.
  bool Add(const std::string& path, const FileMaker& make, std::string* why = nullptr);
  // Puts every added file in place; the ones that could not be, with why. The batch is empty
  // afterwards.
  std::vector<Failure> Commit();

 private:
  int (*sync)(int);
  std::vector<std::string> paths;
  std::vector<std::unique_ptr<TempFile>> temps;
};

// The file a write to a path would replace, so that two names for one file can be told: the
// device and inode of an existing file, else the folder as the kernel resolves it and the new
// file's name. Links are followed as a write follows them, to the end of a chain that names
// nothing too (the file a write elsewhere could create there).
struct FileIdentity {
  bool exists = false;
  dev_t dev = 0;
  ino_t ino = 0;
  std::string path;  // a new file's
  bool operator==(const FileIdentity& other) const;
  bool operator!=(const FileIdentity& other) const { return !(*this == other); }
};

// What WriteFileSafely(path) would replace or create; false when it cannot be told.
bool WriteTarget(const std::string& path, FileIdentity* id, std::string* why = nullptr);
