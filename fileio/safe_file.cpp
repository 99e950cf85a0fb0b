#include "fileio/safe_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace {

constexpr int kMaxLinks = 40;  // the kernel's own limit on a chain of links
// Short, so that a target name of the longest length the system allows still leaves room.
constexpr char kTempName[] = ".rezo-XXXXXX";

// The temporary files of the writes in progress, for a signal handler to remove: a list of
// nodes owned by the writes, changed only with signals blocked.
struct PendingTemp {
  const char* path;
  PendingTemp* next;
};
PendingTemp* volatile pendingTemps = nullptr;

// Links a node in or out; the caller blocks signals. Writes on two threads (the board's
// autosave writes on one of its own) take turns; a handler only reads, and each change is one
// store of a pointer.
std::mutex pendingChange;

void AddPending(PendingTemp* node) {
  const std::lock_guard<std::mutex> hold(pendingChange);
  node->next = pendingTemps;
  pendingTemps = node;
}
void DropPending(PendingTemp* node) {
  const std::lock_guard<std::mutex> hold(pendingChange);
  for (PendingTemp* volatile* at = &pendingTemps; *at != nullptr; at = &(*at)->next) {
    if (*at == node) {
      *at = node->next;
      return;
    }
  }
}

bool Fail(std::string* why, const char* reason) {
  if (why != nullptr) *why = reason;
  return false;
}

bool FailErrno(std::string* why, int error) { return Fail(why, std::strerror(error)); }

// Keeps asynchronous signals waiting while a temporary file is made, renamed or removed, so a
// handler never sees a file that exists without its name being known.
class SignalsBlocked {
 public:
  SignalsBlocked() {
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &old);
  }
  ~SignalsBlocked() { sigprocmask(SIG_SETMASK, &old, nullptr); }
  SignalsBlocked(const SignalsBlocked&) = delete;
  SignalsBlocked& operator=(const SignalsBlocked&) = delete;

 private:
  sigset_t old;
};

bool WriteAll(int fd, const char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = EIO;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Writes to a descriptor, which stays the caller's, through a buffer of its own. The first
// failed write ends the writing; Error then gives its errno.
class FileWriteBuf : public std::streambuf {
 public:
  explicit FileWriteBuf(int fd) : fd(fd) { setp(buffer, buffer + sizeof buffer); }
  FileWriteBuf(const FileWriteBuf&) = delete;
  FileWriteBuf& operator=(const FileWriteBuf&) = delete;

  // Writes what is held; false, with Error set, when the descriptor takes it not.
  bool Flush() { return sync() == 0; }
  int Error() const { return error; }

 protected:
  int_type overflow(int_type c) override {
    if (!Flush()) return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
  }
  // A piece as large as the buffer goes out as it is, without a copy.
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    if (n < static_cast<std::streamsize>(sizeof buffer)) return std::streambuf::xsputn(s, n);
    if (!Flush() || !Put(s, static_cast<std::size_t>(n))) return 0;
    return n;
  }
  int sync() override {
    const std::size_t held = static_cast<std::size_t>(pptr() - pbase());
    setp(buffer, buffer + sizeof buffer);
    return Put(buffer, held) ? 0 : -1;
  }

 private:
  bool Put(const char* s, std::size_t n) {
    if (error != 0) return false;
    if (WriteAll(fd, s, n)) return true;
    error = errno;
    return false;
  }

  int fd;
  int error = 0;
  char buffer[1 << 16];
};

// The data made into `fd` through a buffer; false with the reason (empty when `make` gave up).
bool MakeInto(int fd, const FileMaker& make, std::string* why) {
  FileWriteBuf out(fd);
  const bool made = make(&out);
  if (out.Flush() && made) return true;
  if (out.Error() != 0) return FailErrno(why, out.Error());
  return Fail(why, "");
}

// The whole of `data`, as a maker.
FileMaker Whole(const std::string& data) {
  return [&data](std::streambuf* out) {
    const auto n = static_cast<std::streamsize>(data.size());
    return out->sputn(data.data(), n) == n;
  };
}

bool AllDigits(const std::string& s, std::size_t from) {
  if (from >= s.size() || s.size() - from > 9) return false;
  for (std::size_t i = from; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
  }
  return true;
}

// The descriptor a path names when it is one of the process's own streams, or -1.
int StreamDescriptor(const std::string& path) {
  if (path == "/dev/stdout") return STDOUT_FILENO;
  if (path == "/dev/stderr") return STDERR_FILENO;
  for (const std::string prefix : {"/dev/fd/", "/proc/self/fd/"}) {
    if (path.compare(0, prefix.size(), prefix) == 0 && AllDigits(path, prefix.size()))
      return std::atoi(path.c_str() + prefix.size());
  }
  return -1;
}

// The folder holding the last component of `path`.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool ReadLink(const std::string& path, std::string* target) {
  std::vector<char> buf(256);
  for (;;) {
    const ssize_t n = ::readlink(path.c_str(), buf.data(), buf.size());
    if (n < 0) return false;
    if (static_cast<std::size_t>(n) < buf.size()) {
      target->assign(buf.data(), static_cast<std::size_t>(n));
      return true;
    }
    buf.resize(buf.size() * 2);
  }
}

// fs.protected_symlinks: in a sticky world-writable folder only a link of the follower's own
// or of the folder's owner is followed, so no one can aim another user's write elsewhere.
bool MayFollow(const struct stat& link, const struct stat& folder) {
  const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
  return !shared || link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}

// The path of the file `path` names once links are followed; `path` itself when it is none.
// A link that names nothing is refused unless `dangling` is given, which then says whether the
// path ends at one.
bool FollowLinks(const std::string& path, std::string* target, std::string* why,
                 bool* dangling = nullptr) {
  std::string at = path;
  if (dangling != nullptr) *dangling = false;
  for (int hops = 0;; ++hops) {
    struct stat link;
    if (::lstat(at.c_str(), &link) != 0) {
      if (errno != ENOENT) return FailErrno(why, errno);
      if (hops > 0 && dangling == nullptr) return Fail(why, "a symbolic link that names nothing");
      if (dangling != nullptr) *dangling = hops > 0;
      break;  // a new file
    }
    if (!S_ISLNK(link.st_mode)) break;
    if (hops == kMaxLinks) return Fail(why, "a loop of symbolic links");
    const std::string folder = FolderOf(at);
    struct stat folderInfo;
    if (::stat(folder.c_str(), &folderInfo) != 0) return FailErrno(why, errno);
    if (!MayFollow(link, folderInfo))
      return Fail(why, "a symbolic link in a shared folder that belongs to someone else");
    std::string next;
    if (!ReadLink(at, &next)) return FailErrno(why, errno);
    at = !next.empty() && next[0] == '/' ? next : folder + "/" + next;
  }
  *target = at;
  return true;
}

bool WriteStream(int fd, const FileMaker& make, std::string* why) {
  if (::fcntl(fd, F_GETFL) < 0) return Fail(why, "not an open stream");
  return MakeInto(fd, make, why);
}

// Whether the caller may write the existing file, asked the way a writer would ask.
bool MayWrite(const std::string& path, std::string* why) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return FailErrno(why, errno);
  ::close(fd);
  return true;
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// A folder's entries reach the disk only when the folder itself is synced. Its failure is not
// the write's: the new file is in place by then.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// A replaced file keeps its owner and group as far as the system lets the writer give them: root
// gives both, an ordinary user only a group of its own, and what is refused stays the writer's.
// Before the mode, as a change of owner clears the set-user and set-group bits.
void KeepOwner(int fd, const struct stat& old) {
  if (::fchown(fd, old.st_uid, old.st_gid) == 0) return;
  if (::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0) return;
  // The file stays the writer's, which is no reason to refuse the save.
}

}  // namespace

// A temporary file written beside its target and not yet renamed over it. Its node is in the
// pending list from the file's making to its rename or removal.
struct TempFile {
  std::string target;
  std::vector<char> path;
  PendingTemp node{nullptr, nullptr};
};

namespace {

void RemoveTemp(TempFile* temp) {
  SignalsBlocked blocked;
  ::unlink(temp->path.data());
  DropPending(&temp->node);
}

// Renames the temporary file over its target; false with the reason, the file removed.
bool RenameTemp(TempFile* temp, std::string* why) {
  int error = 0;
  {
    SignalsBlocked blocked;
    if (::rename(temp->path.data(), temp->target.c_str()) != 0) {
      error = errno;
      ::unlink(temp->path.data());
    }
    DropPending(&temp->node);
  }
  return error == 0 || FailErrno(why, error);
}

// Makes the data into a new temporary file beside `target`, which `old` describes when it
// exists, with the target's mode (and owner); synced when `sync`. False, with nothing left, on
// failure.
bool WriteTemp(const std::string& target, const FileMaker& make, const struct stat* old, bool sync,
               TempFile* temp, std::string* why) {
  const mode_t mode = old != nullptr ? old->st_mode & 07777 : NewFileMode();
  const std::string pattern = FolderOf(target) + "/" + kTempName;
  temp->target = target;
  temp->path.assign(pattern.begin(), pattern.end());
  temp->path.push_back('\0');
  temp->node.path = temp->path.data();
  int fd;
  {
    SignalsBlocked blocked;
    fd = ::mkostemp(temp->path.data(), O_CLOEXEC);
    if (fd >= 0) AddPending(&temp->node);
  }
  if (fd < 0) {
    // The folder takes no new file though the target may be writable: replacing it in place
    // could leave it half written, so the save is refused with what the user can do.
    if (errno == EACCES || errno == EPERM) return Fail(why, kFolderTakesNoNewFile);
    return FailErrno(why, errno);
  }
  if (old != nullptr) KeepOwner(fd, *old);
  std::string reason;
  bool ok = ::fchmod(fd, mode) == 0;
  if (!ok) reason = std::strerror(errno);
  try {
    ok = ok && MakeInto(fd, make, &reason);
  } catch (...) {
    // Running out of memory while making the data, say: the temporary file goes first.
    ::close(fd);
    RemoveTemp(temp);
    throw;
  }
  if (ok && sync && ::fsync(fd) != 0) {
    ok = false;
    reason = std::strerror(errno);
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    reason = std::strerror(errno);
  }
  if (ok) return true;
  RemoveTemp(temp);
  if (why != nullptr) *why = reason;
  return false;
}

// Writes `data` to a temporary file beside `target`, synced, then renames it over `target`,
// which `old` describes when it exists.
bool Replace(const std::string& target, const FileMaker& make, const struct stat* old,
             std::string* why) {
  TempFile temp;
  if (!WriteTemp(target, make, old, true, &temp, why) || !RenameTemp(&temp, why)) return false;
  SyncFolder(FolderOf(target));
  return true;
}

// The file a write to `path` replaces, after the checks every write makes: `target` with `old`
// describing it when it exists (`*exists`).
bool CheckTarget(const std::string& path, std::string* target, struct stat* old, bool* exists,
                 std::string* why) {
  if (!FollowLinks(path, target, why)) return false;
  *exists = ::lstat(target->c_str(), old) == 0;
  if (!*exists && errno != ENOENT) return FailErrno(why, errno);
  if (*exists && !S_ISREG(old->st_mode)) return Fail(why, "not a regular file");
  return !*exists || MayWrite(*target, why);
}

}  // namespace

int OpenRegularFile(const std::string& path, std::string* why) {
  // Opening does not wait (a pipe without a writer would hold it for ever), and the type is
  // checked on the opened file itself, so a file swapped in meanwhile cannot slip through.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    FailErrno(why, errno);
    return -1;
  }
  struct stat info;
  if (::fstat(fd, &info) != 0) {
    FailErrno(why, errno);
  } else if (!S_ISREG(info.st_mode)) {
    Fail(why, S_ISDIR(info.st_mode) ? "is a directory" : "not a regular file");
  } else {
    return fd;
  }
  ::close(fd);
  return -1;
}

bool ReadRegularFile(const std::string& path, std::string* bytes, std::string* why) {
  const int fd = OpenRegularFile(path, why);
  if (fd < 0) return false;
  FileReadBuf in(fd);
  bytes->clear();
  char chunk[1 << 16];
  for (;;) {
    const std::streamsize n = in.sgetn(chunk, sizeof chunk);
    if (n <= 0) break;
    bytes->append(chunk, static_cast<std::size_t>(n));
  }
  return in.Good() || FailErrno(why, in.Error());
}

FileReadBuf::~FileReadBuf() { ::close(fd); }

FileReadBuf::int_type FileReadBuf::underflow() {
  ssize_t n;
  do {
    n = ::read(fd, buffer, sizeof buffer);
  } while (n < 0 && errno == EINTR);
  if (n < 0) error = errno;
  if (n <= 0) return traits_type::eof();
  setg(buffer, buffer, buffer + n);
  return traits_type::to_int_type(buffer[0]);
}

bool WriteFileSafely(const std::string& path, const std::string& data, std::string* why) {
  return WriteFileSafely(path, Whole(data), why);
}

bool WriteFileSafely(const std::string& path, const FileMaker& make, std::string* why) {
  const int stream = StreamDescriptor(path);
  if (stream >= 0) return WriteStream(stream, make, why);
  std::string target;
  struct stat info;
  bool exists = false;
  if (!CheckTarget(path, &target, &info, &exists, why)) return false;
  return Replace(target, make, exists ? &info : nullptr, why);
}

bool NamesOpenStream(const std::string& path) { return StreamDescriptor(path) >= 0; }

void RemovePendingWrite() {
  for (const PendingTemp* temp = pendingTemps; temp != nullptr; temp = temp->next)
    ::unlink(temp->path);
}

SafeBatch::SafeBatch(int (*sync)(int)) : sync(sync) {}

SafeBatch::~SafeBatch() {
  for (std::unique_ptr<TempFile>& temp : temps) {
    if (temp) RemoveTemp(temp.get());
  }
}

bool SafeBatch::Add(const std::string& path, const std::string& data, std::string* why) {
  return Add(path, Whole(data), why);
}

bool SafeBatch::Add(const std::string& path, const FileMaker& make, std::string* why) {
  const int stream = StreamDescriptor(path);
  if (stream >= 0) return WriteStream(stream, make, why);
  std::string target;
  struct stat info;
  bool exists = false;
  if (!CheckTarget(path, &target, &info, &exists, why)) return false;
  auto temp = std::make_unique<TempFile>();
  if (!WriteTemp(target, make, exists ? &info : nullptr, false, temp.get(), why)) return false;
  paths.push_back(path);
  temps.push_back(std::move(temp));
  return true;
}

std::vector<SafeBatch::Failure> SafeBatch::Commit() {
  std::vector<Failure> failures;
  // One sync for each file system the temporary files are on makes all of them durable.
  std::vector<dev_t> synced;
  std::vector<std::pair<dev_t, int>> errors;
  for (std::size_t i = 0; i < temps.size(); ++i) {
    struct stat info;
    const std::string folder = FolderOf(temps[i]->target);
    int error = ::stat(temps[i]->path.data(), &info) == 0 ? 0 : errno;
    if (error == 0 && std::find(synced.begin(), synced.end(), info.st_dev) == synced.end()) {
      const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      const int result = fd < 0 ? errno : sync(fd) == 0 ? 0 : errno;
      if (fd >= 0) ::close(fd);
      synced.push_back(info.st_dev);
      errors.push_back({info.st_dev, result});
    }
    for (const auto& [dev, result] : errors) {
      if (error == 0 && dev == info.st_dev) error = result;
    }
    if (error != 0) {
      RemoveTemp(temps[i].get());
      failures.push_back({paths[i], std::strerror(error)});
      temps[i].reset();
    }
  }
  // Then each takes its target's place, and each folder is synced once.
  std::vector<std::string> folders;
  for (std::size_t i = 0; i < temps.size(); ++i) {
    if (!temps[i]) continue;
    std::string why;
    if (!RenameTemp(temps[i].get(), &why)) {
      failures.push_back({paths[i], why});
    } else if (std::find(folders.begin(), folders.end(), FolderOf(temps[i]->target)) ==
               folders.end()) {
      folders.push_back(FolderOf(temps[i]->target));
    }
    temps[i].reset();
  }
  for (const std::string& folder : folders) SyncFolder(folder);
  temps.clear();
  paths.clear();
  return failures;
}

bool WriteTarget(const std::string& path, FileIdentity* id, std::string* why) {
  struct stat info;
  const int stream = StreamDescriptor(path);
  if (stream >= 0) {
    if (::fstat(stream, &info) != 0) return FailErrno(why, errno);
    *id = FileIdentity{true, info.st_dev, info.st_ino, ""};
    return true;
  }
  std::string target;
  bool dangling = false;
  if (!FollowLinks(path, &target, why, &dangling)) return false;
  if (::stat(target.c_str(), &info) == 0) {
    *id = FileIdentity{true, info.st_dev, info.st_ino, ""};
    return true;
  }
  if (errno != ENOENT) return FailErrno(why, errno);
  // A new file: its folder as the kernel resolves it, and its own name.
  const std::size_t slash = target.find_last_of('/');
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  char* folder = ::realpath(FolderOf(target).c_str(), nullptr);
  if (folder == nullptr) return FailErrno(why, errno);
  *id = FileIdentity{false, 0, 0, std::string(folder) + "/" + name};
  std::free(folder);
  return true;
}

bool FileIdentity::operator==(const FileIdentity& other) const {
  if (exists != other.exists) return false;
  return exists ? dev == other.dev && ino == other.ino : path == other.path;
}
