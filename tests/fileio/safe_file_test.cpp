// The safe file module the board and the record tool share: what it reads, what it replaces,
// which links it follows, and what it leaves behind.

#include "fileio/safe_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr uid_t kNobody = 65534;

class SafeFile : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/rezo-safe-file-test-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::string Path(const std::string& name) const { return dir + "/" + name; }
  std::string Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
    return Path(name);
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The names in `folder`, sorted; a temporary file left behind shows here.
  static std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  static struct stat Lstat(const std::string& path) {
    struct stat st = {};
    ::lstat(path.c_str(), &st);
    return st;
  }

  std::string dir;
};

TEST_F(SafeFile, ReplacesAFileKeepingItsModeAndOtherHardLinks) {
  const std::string path = Write("game.kqv", "old");
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  ASSERT_EQ(::link(path.c_str(), Path("other").c_str()), 0);
  std::string why;
  ASSERT_TRUE(WriteFileSafely(path, "new", &why)) << why;
  EXPECT_EQ(Read(path), "new");
  EXPECT_EQ(Lstat(path).st_mode & 07777, 0640u);
  EXPECT_EQ(Read(Path("other")), "old");
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"game.kqv", "other"}));
}

TEST_F(SafeFile, TakesTheLongestNameTheSystemAllows) {
  const std::string name = std::string(251, 'g') + ".kqv";  // 255 bytes
  std::string why;
  ASSERT_TRUE(WriteFileSafely(Path(name), "new", &why)) << why;
  ASSERT_TRUE(WriteFileSafely(Path(name), "newer", &why)) << why;
  EXPECT_EQ(Read(Path(name)), "newer");
  EXPECT_EQ(Names(dir), std::vector<std::string>{name});
}

// A stream the process has open (here a log opened for appending, as `>> log` opens it) is
// written where it stands, not replaced by a new file.
TEST_F(SafeFile, PathsNamingOpenStreamsAreWrittenInPlace) {
  const std::string log = Write("log.txt", "old\n");
  const ino_t inode = Lstat(log).st_ino;
  const int fd = ::open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  const int saved = ::dup(STDERR_FILENO);
  std::string expected = "old\n";
  for (const std::string& path :
       {"/dev/fd/" + std::to_string(fd), "/proc/self/fd/" + std::to_string(fd),
        std::string("/dev/stderr")}) {
    SCOPED_TRACE(path);
    if (path == "/dev/stderr") ::dup2(fd, STDERR_FILENO);
    std::string why;
    EXPECT_TRUE(WriteFileSafely(path, path + "\n", &why)) << why;
    expected += path + "\n";
  }
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  ::close(fd);
  EXPECT_EQ(Read(log), expected);
  EXPECT_EQ(Lstat(log).st_ino, inode);
  EXPECT_EQ(Names(dir), std::vector<std::string>{"log.txt"});
  std::string why;
  EXPECT_FALSE(WriteFileSafely("/dev/fd/999", "x", &why));
  EXPECT_EQ(why, "not an open stream");
}

TEST_F(SafeFile, DanglingLinksAndLoopsAreRefusedNotReplaced) {
  ASSERT_EQ(::symlink(Path("missing").c_str(), Path("dangling").c_str()), 0);
  ASSERT_EQ(::symlink(Path("b").c_str(), Path("a").c_str()), 0);
  ASSERT_EQ(::symlink(Path("a").c_str(), Path("b").c_str()), 0);
  const struct {
    const char* name;
    const char* why;
  } cases[] = {
      {"dangling", "a symbolic link that names nothing"},
      {"a", "a loop of symbolic links"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string why;
    EXPECT_FALSE(WriteFileSafely(Path(c.name), "new", &why));
    EXPECT_EQ(why, c.why);
    EXPECT_TRUE(S_ISLNK(Lstat(Path(c.name)).st_mode));
  }
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"a", "b", "dangling"}));
}

// Links are followed as fs.protected_symlinks follows them: in a sticky world-writable folder
// only the writer's own links and the folder owner's.
TEST_F(SafeFile, LinksInSharedFoldersAreFollowedOnlyWhereTheKernelWould) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to make links of other users";
  const std::string target = Write("target.kqv", "old");
  const struct {
    const char* name;
    mode_t folderMode;
    uid_t folderOwner;
    uid_t linkOwner;
    bool followed;
  } cases[] = {
      {"another user's link in a shared folder", 01777, 0, kNobody, false},
      {"own link in a shared folder", 01777, 0, 0, true},
      {"the folder owner's link in a shared folder", 01777, kNobody, kNobody, true},
      {"another user's link in a sticky folder only the owner writes", 01755, 0, kNobody, true},
      {"another user's link in a world-writable folder without the sticky bit", 0777, 0, kNobody,
       true},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = Path("shared" + std::to_string(n++));
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const std::string link = folder + "/link.kqv";
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
    ASSERT_EQ(::chown(folder.c_str(), c.folderOwner, c.folderOwner), 0);
    ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
    ASSERT_TRUE(WriteFileSafely(target, "old"));
    std::string why;
    EXPECT_EQ(WriteFileSafely(link, "new", &why), c.followed) << why;
    EXPECT_EQ(Read(target), c.followed ? "new" : "old");
    EXPECT_TRUE(S_ISLNK(Lstat(link).st_mode));
    EXPECT_EQ(Names(folder), std::vector<std::string>{"link.kqv"});
  }
}

// Runs `body` as an ordinary user (in a child, when this process is root, so that root's
// override of permissions does not hide the decision); the child's exit status is the result.
template <typename Body>
void AsOrdinaryUser(Body body) {
  if (::geteuid() != 0) {
    body();
    return;
  }
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::setresgid(kNobody, kNobody, kNobody) != 0 || ::setresuid(kNobody, kNobody, kNobody) != 0)
      ::_exit(3);
    body();
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "cannot become an ordinary user here";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the checks in the child failed";
}

TEST_F(SafeFile, TargetsTheUserMayNotWriteAreRefused) {
  ASSERT_EQ(::chmod(dir.c_str(), 0777), 0);  // the folder is writable; the files are not
  for (const mode_t mode : {0444, 0000}) {
    SCOPED_TRACE(mode);
    const std::string path = Write("protected.kqv", "old");
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    if (::geteuid() == 0) {
      ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
    }
    AsOrdinaryUser([&] {
      std::string why;
      EXPECT_FALSE(WriteFileSafely(path, "new", &why));
      EXPECT_EQ(why, "Permission denied");
    });
    EXPECT_EQ(Lstat(path).st_mode & 07777, mode);
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    EXPECT_EQ(Read(path), "old");
    EXPECT_EQ(Names(dir), std::vector<std::string>{"protected.kqv"});
    std::filesystem::remove(path);
  }
}

// A user's file saved by root stays the user's: the new file is given the old one's owner and
// group before it takes its place, and its mode after, so a set-group bit survives too.
TEST_F(SafeFile, ReplacedFilesKeepTheirOwnerAndGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
  const struct {
    const char* name;
    uid_t owner;
    gid_t group;
    mode_t mode;
  } cases[] = {
      {"another user's file", kNobody, kNobody, 0644},
      {"own file of another group", 0, kNobody, 0640},
      {"another user's file with the set-group bit", kNobody, kNobody, 02664},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Write("game.kqv", "old");
    ASSERT_EQ(::chown(path.c_str(), c.owner, c.group), 0);
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    std::string why;
    ASSERT_TRUE(WriteFileSafely(path, "new", &why)) << why;
    const struct stat st = Lstat(path);
    EXPECT_EQ(st.st_uid, c.owner);
    EXPECT_EQ(st.st_gid, c.group);
    EXPECT_EQ(st.st_mode & 07777, c.mode);
    EXPECT_EQ(Read(path), "new");
    EXPECT_EQ(Names(dir), std::vector<std::string>{"game.kqv"});
  }
  // A new file is the writer's.
  ASSERT_TRUE(WriteFileSafely(Path("new.kqv"), "new"));
  EXPECT_EQ(Lstat(Path("new.kqv")).st_uid, 0u);
}

// A file the user may write, in a folder where the user may make no file: the save is refused
// with what to do, and the file keeps every byte, for writing it in place could leave it half
// written.
TEST_F(SafeFile, AFolderThatTakesNoNewFileRefusesTheSave) {
  const std::string path = Write("game.kqv", "old");
  ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
  }
  ASSERT_EQ(::chmod(dir.c_str(), 0555), 0);
  AsOrdinaryUser([&] {
    std::string why;
    EXPECT_FALSE(WriteFileSafely(path, "new", &why));
    EXPECT_EQ(why, kFolderTakesNoNewFile);
    EXPECT_FALSE(WriteFileSafely(Path("other.kqv"), "new", &why));
    EXPECT_EQ(why, kFolderTakesNoNewFile);
  });
  ASSERT_EQ(::chmod(dir.c_str(), 0700), 0);
  EXPECT_EQ(Read(path), "old");
  EXPECT_EQ(Names(dir), std::vector<std::string>{"game.kqv"});
}

TEST_F(SafeFile, ReadsOnlyRegularFilesAndNeverWaits) {
  const std::string fifo = Path("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A pipe nobody writes to: the read must be refused at once, not wait for a writer.
  auto read = std::async(std::launch::async, [&] {
    std::string bytes, why;
    return ReadRegularFile(fifo, &bytes, &why) ? std::string("read") : why;
  });
  if (read.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
    ADD_FAILURE() << "the read waits for a writer";
    ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK));  // lets the read go on
  }
  EXPECT_EQ(read.get(), "not a regular file");
  const struct {
    std::string path;
    const char* why;
  } refused[] = {
      {"/dev/null", "not a regular file"},
      {"/dev/zero", "not a regular file"},
      {dir, "is a directory"},
      {Path("missing"), "No such file or directory"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.path);
    std::string bytes, why;
    EXPECT_FALSE(ReadRegularFile(c.path, &bytes, &why));
    EXPECT_EQ(why, c.why);
  }
  const std::string big(300000, 'x');  // more than one buffer
  std::string bytes;
  ASSERT_TRUE(ReadRegularFile(Write("big", big), &bytes));
  EXPECT_EQ(bytes, big);
}

// A signal handler that calls RemovePendingWrite and ends the process leaves no temporary
// file. The signal here is the one a write past the file size limit raises, so it arrives in
// the middle of the write every time.
void RemoveAndExit(int) {
  RemovePendingWrite();
  ::_exit(42);
}

TEST_F(SafeFile, AnInterruptedWriteLeavesNoTemporaryFile) {
  const std::string path = Write("game.kqv", "old");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, RemoveAndExit);
    const struct rlimit limit = {1 << 16, 1 << 16};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    WriteFileSafely(path, std::string(1 << 20, 'x'));
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 42) << "the write was not interrupted";
  EXPECT_EQ(Read(path), "old");
  EXPECT_EQ(Names(dir), std::vector<std::string>{"game.kqv"});
}

// Data made as it is written, in pieces: the file is replaced only when the maker goes through
// and every piece is written. A maker that gives up, throws, or meets a full disk (here the file
// size limit, whose signal is ignored) leaves the old file whole and no temporary file.
TEST_F(SafeFile, DataMadeAsItIsWrittenReplacesTheFileOnlyWhenMadeWhole) {
  const std::string path = Write("game.kif", "old");
  const std::string piece(100000, 'x');
  const auto pieces = [&piece](int count, bool through) {
    return [&piece, count, through](std::streambuf* out) {
      for (int i = 0; i < count; ++i) {
        if (out->sputn(piece.data(), static_cast<std::streamsize>(piece.size())) !=
            static_cast<std::streamsize>(piece.size()))
          return false;
      }
      return through;
    };
  };
  std::string why = "unset";
  EXPECT_FALSE(WriteFileSafely(path, pieces(3, false), &why));
  EXPECT_EQ(why, "");
  EXPECT_THROW(WriteFileSafely(path,
                               [&](std::streambuf* out) -> bool {
                                 pieces(2, true)(out);
                                 throw std::bad_alloc();
                               }),
               std::bad_alloc);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const struct rlimit limit = {1 << 16, 1 << 16};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::string full;
    const bool written = WriteFileSafely(path, pieces(3, true), &full);
    ::_exit(!written && full == std::strerror(EFBIG) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a full disk not told";
  EXPECT_EQ(Read(path), "old");
  EXPECT_EQ(Names(dir), std::vector<std::string>{"game.kif"});
  ASSERT_TRUE(WriteFileSafely(path, pieces(3, true), &why)) << why;
  EXPECT_EQ(Read(path), piece + piece + piece);
  SafeBatch batch;
  EXPECT_FALSE(batch.Add(path, pieces(1, false), &why));
  EXPECT_EQ(why, "");
  ASSERT_TRUE(batch.Add(Path("b.kif"), pieces(2, true), &why)) << why;
  EXPECT_TRUE(batch.Commit().empty());
  EXPECT_EQ(Read(path), piece + piece + piece);
  EXPECT_EQ(Read(Path("b.kif")), piece + piece);
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"b.kif", "game.kif"}));
}

// Batches: every file written first, made durable by one sync, then put in place.
int syncs = 0;
int CountedSync(int fd) {
  ++syncs;
  return ::syncfs(fd);
}
int FailingSync(int) {
  ++syncs;
  errno = EIO;
  return -1;
}

TEST_F(SafeFile, ABatchPutsEveryFileInPlaceAfterOneSync) {
  const std::string kept = Write("kept.kif", "old");
  ::chmod(kept.c_str(), 0640);
  syncs = 0;
  {
    SafeBatch batch(CountedSync);
    ASSERT_TRUE(batch.Add(kept, "new kept"));
    ASSERT_TRUE(batch.Add(Path("a.kif"), "new a"));
    ASSERT_TRUE(batch.Add(Path("b.kif"), "new b"));
    // Written beside their targets, which are as they were until the commit.
    EXPECT_EQ(Names(dir).size(), 4u);
    EXPECT_EQ(Read(kept), "old");
    EXPECT_FALSE(std::filesystem::exists(Path("a.kif")));
    EXPECT_TRUE(batch.Commit().empty());
    EXPECT_EQ(syncs, 1);
  }
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"a.kif", "b.kif", "kept.kif"}));
  EXPECT_EQ(Read(kept), "new kept");
  EXPECT_EQ(Lstat(kept).st_mode & 0777, 0640u);
  EXPECT_EQ(Read(Path("b.kif")), "new b");
}

TEST_F(SafeFile, ABatchWhoseSyncFailsLeavesEveryOldFileWhole) {
  const std::string a = Write("a.kif", "old a");
  const std::string b = Write("b.kif", "old b");
  syncs = 0;
  SafeBatch batch(FailingSync);
  ASSERT_TRUE(batch.Add(a, "new a"));
  ASSERT_TRUE(batch.Add(b, "new b"));
  ASSERT_TRUE(batch.Add(Path("c.kif"), "new c"));
  const std::vector<SafeBatch::Failure> failures = batch.Commit();
  EXPECT_EQ(syncs, 1);
  ASSERT_EQ(failures.size(), 3u);
  EXPECT_EQ(failures[0].path, a);
  EXPECT_EQ(failures[0].why, std::strerror(EIO));
  EXPECT_EQ(Read(a), "old a");
  EXPECT_EQ(Read(b), "old b");
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"a.kif", "b.kif"}));
}

TEST_F(SafeFile, ABatchFailsOnlyTheFilesThatCannotBeWrittenOrPutInPlace) {
  const std::string a = Write("a.kif", "old a");
  ASSERT_EQ(::mkdir(Path("folder.kif").c_str(), 0700), 0);
  SafeBatch batch;
  std::string why;
  EXPECT_FALSE(batch.Add(Path("folder.kif"), "x", &why));  // refused as WriteFileSafely refuses it
  EXPECT_EQ(why, "not a regular file");
  ASSERT_TRUE(batch.Add(Path("late.kif"), "new late"));
  ASSERT_TRUE(batch.Add(a, "new a"));
  // A folder that takes the new file's name before the commit: that rename fails alone.
  ASSERT_EQ(::mkdir(Path("late.kif").c_str(), 0700), 0);
  const std::vector<SafeBatch::Failure> failures = batch.Commit();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].path, Path("late.kif"));
  EXPECT_EQ(Read(a), "new a");
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"a.kif", "folder.kif", "late.kif"}));
}

TEST_F(SafeFile, ABatchNotCommittedOrInterruptedLeavesNoTemporaryFile) {
  const std::string a = Write("a.kif", "old a");
  {
    SafeBatch batch;
    ASSERT_TRUE(batch.Add(a, "new a"));
    ASSERT_TRUE(batch.Add(Path("b.kif"), "new b"));
  }
  EXPECT_EQ(Names(dir), std::vector<std::string>{"a.kif"});
  EXPECT_EQ(Read(a), "old a");
  // What a signal handler does: every temporary file of the batch goes at once.
  SafeBatch batch;
  ASSERT_TRUE(batch.Add(a, "new a"));
  ASSERT_TRUE(batch.Add(Path("b.kif"), "new b"));
  RemovePendingWrite();
  EXPECT_EQ(Names(dir), std::vector<std::string>{"a.kif"});
  EXPECT_EQ(Read(a), "old a");
}

}  // namespace
