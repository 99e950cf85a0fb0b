#include "fileio/autosave.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "fileio/safe_file.h"

namespace {

constexpr char kSaveSuffix[] = ".autosave";
constexpr char kLockSuffix[] = ".lock";
constexpr char kAsideSuffix[] = ".damaged";

bool Fail(std::string* why, const std::string& reason) {
  if (why != nullptr) *why = reason;
  return false;
}

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() > end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Makes `folder` and the folders above it that are missing, private to the user.
bool MakeFolders(const std::string& folder, std::string* why) {
  for (std::size_t at = 1; at <= folder.size(); ++at) {
    if (at != folder.size() && folder[at] != '/') continue;
    const std::string part = folder.substr(0, at);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
      return Fail(why, part + ": " + std::strerror(errno));
  }
  struct stat info;
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
    return Fail(why, folder + ": not a folder");
  return true;
}

// Opens and locks `lock` without waiting; -1 when another process holds it.
int TakeLock(const std::string& lock) {
  const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return -1;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
  ::close(fd);
  return -1;
}

// A buffer larger than this goes once its text is written or skipped: a huge record's text
// would otherwise hold its memory, two or three times over, while the game is only looked at.
constexpr std::size_t kKeptBytes = 64u << 20;

void Release(std::string* text) {
  if (text->capacity() > kKeptBytes) std::string().swap(*text);
}

std::string Stem(const std::string& save) {
  return save.substr(0, save.size() - std::strlen(kSaveSuffix));
}

}  // namespace

std::string AutosaveFolder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  // XDG's base directory rules say a relative path there is to be ignored.
  if (state != nullptr && state[0] == '/') return std::string(state) + "/REzo";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/state/REzo";
  return {};
}

// ---- Autosave

Autosave::~Autosave() {
  {
    std::lock_guard<std::mutex> hold(mutex);
    stopping = true;
  }
  changed.notify_all();
  if (writer.joinable()) writer.join();
  if (lockFd >= 0) ::close(lockFd);
}

bool Autosave::Start(const std::string& folder, std::string* why) {
  if (Started()) return true;
  if (folder.empty()) return Fail(why, "neither XDG_STATE_HOME nor HOME is set");
  if (!MakeFolders(folder, why)) return false;
  std::string name = folder + "/board-" + std::to_string(::getpid()) + "-XXXXXX" + kLockSuffix;
  const int fd = ::mkostemps(name.data(), static_cast<int>(std::strlen(kLockSuffix)), O_CLOEXEC);
  if (fd < 0) return Fail(why, folder + ": " + std::strerror(errno));
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    ::unlink(name.c_str());
    return Fail(why, name + ": " + std::strerror(error));
  }
  lockFd = fd;
  lockPath = name;
  path = name.substr(0, name.size() - std::strlen(kLockSuffix)) + kSaveSuffix;
  writer = std::thread([this] { Run(); });
  return true;
}

void Autosave::Write(const std::string& text) {
  std::string copy = text;
  Write(&copy);
}

void Autosave::Write(std::string* text) {
  lastSize = text->size();
  Hand(Job::Write, text);
}

bool Autosave::WriteNow(const FileMaker& make) {
  if (!Started()) return false;
  Flush();
  lastSize = 0;
  return WriteFileSafely(path, make);
}

void Autosave::Settle() {
  if (lastSize > kKeptBytes) Flush();
}

void Autosave::Remove() { Hand(Job::Remove, nullptr); }

// The text changes places with the one waiting, and the writer's with that: the buffers go
// round, so a long game's record is made in memory already there rather than in fresh pages
// each move, and none is copied.
void Autosave::Hand(Job job, std::string* text) {
  if (!Started()) return;
  {
    std::lock_guard<std::mutex> hold(mutex);
    next = job;
    if (text != nullptr) nextText.swap(*text);
  }
  changed.notify_all();
  if (text != nullptr) Release(text);
}

void Autosave::Flush() {
  std::unique_lock<std::mutex> hold(mutex);
  changed.wait(hold, [this] { return next == Job::None && !busy; });
}

void Autosave::End() {
  if (!Started()) return;
  Flush();
  ::unlink(path.c_str());
  ::unlink(lockPath.c_str());
  ::close(lockFd);
  lockFd = -1;
}

// The writer thread. Signals go to the other threads, whose handlers may then find this
// thread's temporary file among the writes in progress.
void Autosave::Run() {
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, nullptr);
  std::string text;
  std::unique_lock<std::mutex> hold(mutex);
  for (;;) {
    changed.wait(hold, [this] { return next != Job::None || stopping; });
    if (next == Job::None) return;
    const Job job = std::exchange(next, Job::None);
    text.swap(nextText);
    busy = true;
    hold.unlock();
    if (job == Job::Write) {
      WriteFileSafely(path, text);
      Release(&text);
    } else {
      ::unlink(path.c_str());
    }
    hold.lock();
    busy = false;
    changed.notify_all();
  }
}

// ---- AbandonedAutosave

AbandonedAutosave::~AbandonedAutosave() { Release(); }

void AbandonedAutosave::Release() {
  if (lockFd >= 0) ::close(lockFd);
  lockFd = -1;
}

bool AbandonedAutosave::Find(const std::string& folder) {
  Release();
  DIR* dir = folder.empty() ? nullptr : ::opendir(folder.c_str());
  if (dir == nullptr) return false;
  std::vector<std::pair<struct timespec, std::string>> saves;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (!EndsWith(name, kSaveSuffix)) continue;
    struct stat info;
    const std::string at = folder + "/" + name;
    if (::lstat(at.c_str(), &info) == 0) saves.emplace_back(info.st_mtim, at);
  }
  ::closedir(dir);
  // The newest first: the game played last.
  std::sort(saves.begin(), saves.end(), [](const auto& a, const auto& b) {
    if (a.first.tv_sec != b.first.tv_sec) return a.first.tv_sec > b.first.tv_sec;
    return a.first.tv_nsec > b.first.tv_nsec;
  });
  for (const auto& [time, save] : saves) {
    const std::string lock = Stem(save) + kLockSuffix;
    const int fd = TakeLock(lock);
    if (fd < 0) continue;
    struct stat info;
    if (::lstat(save.c_str(), &info) != 0) {  // it ended normally meanwhile
      ::unlink(lock.c_str());
      ::close(fd);
      continue;
    }
    path = save;
    lockPath = lock;
    lockFd = fd;
    return true;
  }
  return false;
}

bool AbandonedAutosave::Read(std::string* text, std::string* why) const {
  return ReadRegularFile(path, text, why);
}

void AbandonedAutosave::Remove() {
  if (lockFd < 0) return;
  ::unlink(path.c_str());
  ::unlink(lockPath.c_str());
  Release();
}

std::string AbandonedAutosave::KeepAside() {
  if (lockFd < 0) return path;
  const std::string aside = Stem(path) + kAsideSuffix;
  const bool moved = ::rename(path.c_str(), aside.c_str()) == 0;
  if (moved) ::unlink(lockPath.c_str());
  Release();
  return moved ? aside : path;
}
