// The menu commands: New, Open, Save, Exit, Undo, Cancel, About, and 対局 and 投了 outside a
// match.

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "app_fixture.h"
#include "tests/support/ban_check.h"
#include "ui/sg_flags.h"

namespace {

constexpr char kFile[] = "ファイル(&F)";
constexpr char kRun[] = "実行(&R)";
constexpr char kHelp[] = "ヘルプ(&H)";
// The record of the first two moves played by PlayTwoMoves.
constexpr char kTwoMoves[] = "# \r\n2\r\n6 6 6 5 0\r\n2 2 2 3 0\r\n";

class CommandTest : public FileTest {
 protected:
  void PlayTwoMoves() {
    Play(6, 6, 6, 5);
    Play(2, 2, 2, 3);
  }
};

TEST_F(CommandTest, NewStartsOverAndEmptiesTheStatus) {
  PlayTwoMoves();
  Play(7, 7, 1, 1);  // a capture: Sente holds a bishop
  ClickSquare(1, 7);
  ChooseMenu(kFile, "新規(&N)");
  EXPECT_EQ(Game().MoveCount(), 0);
  EXPECT_TRUE(Game().Mochi(Sente)->empty());
  EXPECT_TRUE(Game().History().empty());
  EXPECT_NE(At(6, 6), nullptr);
  EXPECT_EQ(sgFlags.BanSelected(), 0);
  EXPECT_FALSE(ShowsWhite(1, 7));
  EXPECT_EQ(Status(), "");
  EXPECT_EQ(TurnCaption(), "先手:1手目");
  EXPECT_EQ(form->Caption(), "REzo");
  ClickSquare(4, 4);  // a first click again: an empty square is ignored
  EXPECT_EQ(sgFlags.BanSelected(), 0);
}

// Drawing on the board shows at once; only a real repaint of the board redraws it and so
// replaces a message with whose turn it is.
TEST_F(CommandTest, NewMessageLastsUntilTheBoardIsRepainted) {
  PlayTwoMoves();
  ChooseMenu(kFile, "新規(&N)");
  QTest::qWait(50);
  EXPECT_EQ(Status(), "");
  form->Ban->Widget()->repaint();
  EXPECT_EQ(Status(), "先手番です");
}

TEST_F(CommandTest, UndoAtTheStartOnlyRedraws) {
  ShowStatusText(form->StatusBar1, "marker");
  ChooseMenu(kRun, "一手戻す(&B)");
  EXPECT_EQ(Game().MoveCount(), 0);
  EXPECT_EQ(Status(), "先手番です");
}

TEST_F(CommandTest, UndoTakesBackACapture) {
  Play(6, 6, 6, 5);
  Play(8, 2, 8, 3);
  Play(6, 5, 6, 4);
  Play(6, 2, 6, 3);
  Play(6, 4, 6, 3);   // Sente takes Gote's pawn
  ClickSquare(6, 0);  // Gote selects a silver
  ChooseMenu(kRun, "一手戻す(&B)");
  ASSERT_NE(At(6, 3), nullptr);
  EXPECT_EQ(At(6, 3)->Owner(), Gote);
  EXPECT_EQ(At(6, 4)->Owner(), Sente);
  EXPECT_TRUE(Game().Mochi(Sente)->empty());
  EXPECT_EQ(sgFlags.BanSelected(), 0);
  EXPECT_EQ(Status(), "先手番です");
  EXPECT_EQ(TurnCaption(), "先手:5手目");
}

TEST_F(CommandTest, CancelEndsTheBoardSelectionWithoutRedrawing) {
  ClickSquare(6, 6);
  ShowStatusText(form->StatusBar1, "marker");
  form->K3Click(form->K3);
  EXPECT_EQ(sgFlags.BanSelected(), 0);
  EXPECT_TRUE(ShowsWhite(6, 6));  // the highlight stays until the next redraw
  EXPECT_EQ(Status(), "marker");
}

TEST_F(CommandTest, AfterCancelTheNextClickIsAFirstClick) {
  ClickSquare(6, 6);
  ChooseContext(SquarePoint(4, 4), "キャンセル");
  EXPECT_EQ(sgFlags.BanSelected(), 0);
  ClickSquare(6, 5);  // would have moved the pawn; an empty square is ignored now
  EXPECT_EQ(Game().MoveCount(), 0);
  EXPECT_EQ(Status(), "");
}

TEST_F(CommandTest, CancelKeepsAHandSelection) {
  Play(6, 6, 6, 5);
  Play(2, 2, 2, 3);
  Play(7, 7, 1, 1);
  Play(2, 0, 1, 1);
  Click(form->Dai0, Dai0Point(0));
  ChooseContext(SquarePoint(4, 4), "キャンセル");
  EXPECT_EQ(sgFlags.DaiSelected(), 1);
  ClickSquare(3, 4);
  ASSERT_NE(At(3, 4), nullptr);
  EXPECT_EQ(At(3, 4)->Kind(), KA);
}

TEST_F(CommandTest, AboutShowsTheVersionAndChangesNothing) {
  PlayTwoMoves();
  ShowStatusText(form->StatusBar1, "marker");
  ChooseMenu(kHelp, "バージョン情報(&A)");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].caption, "REzo for Windows");
  EXPECT_EQ(asked[0].flags, MB_OK);
  EXPECT_EQ(asked[0].text.rfind("REzo Version " REZO_VERSION " ", 0), 0u) << asked[0].text;
  EXPECT_EQ(asked[0].text.find('\n'), std::string::npos);
  EXPECT_EQ(Game().MoveCount(), 2);
  EXPECT_EQ(Status(), "marker");
}

// Outside a match there is nothing to resign; a match dialog cancelled starts none.
TEST_F(CommandTest, ResignOutsideAMatchAndACancelledMatchDoNothing) {
  PlayTwoMoves();
  ClickSquare(1, 7);
  ShowStatusText(form->StatusBar1, "marker");
  AnswerMatchDialog(nullptr, false);
  ChooseMenu(kRun, "対局(&R)");
  ChooseMenu(kRun, "投了(&G)");
  EXPECT_EQ(form->Match().State(), MatchState::Off);
  EXPECT_EQ(form->ClockPanel(), nullptr);
  EXPECT_EQ(Game().MoveCount(), 2);
  EXPECT_EQ(sgFlags.BanSelected(), 1);
  EXPECT_EQ(Status(), "marker");
  EXPECT_TRUE(asked.empty());
}

TEST_F(CommandTest, SaveWritesTheRecordAndShowsThePath) {
  ASSERT_TRUE(dir.isValid());
  PlayTwoMoves();
  const std::string path = Path("game.kqv");
  Save(path);
  EXPECT_EQ(ReadAll(path), kTwoMoves);
  EXPECT_EQ(Status(), "棋譜を保存しました");
  EXPECT_EQ(form->Caption(), path);
  EXPECT_EQ(Game().MoveCount(), 2);
}

TEST_F(CommandTest, SaveReplacesAnOlderRecord) {
  const std::string path = Path("game.kqv");
  WriteAll(path, std::string(500, 'x'));
  Save(path);
  EXPECT_EQ(ReadAll(path), "# \r\n0\r\n");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

TEST_F(CommandTest, SaveIntoAMissingFolderFails) {
  PlayTwoMoves();
  ShowStatusText(form->StatusBar1, "marker");
  const std::string path = Path("gone/game.kqv");
  Save(path);
  EXPECT_TRUE(SaysWhy(Status(), kSaveFailed));
  EXPECT_EQ(form->Caption(), "REzo");
  EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
}

TEST_F(CommandTest, OpenReplaysTheRecord) {
  const std::string path = Path("game.kqv");
  WriteAll(path, kTwoMoves);
  ClickSquare(1, 7);
  Open(path);
  EXPECT_EQ(Game().MoveCount(), 2);
  ASSERT_NE(At(2, 3), nullptr);
  EXPECT_EQ(At(2, 3)->Owner(), Gote);
  EXPECT_EQ(At(6, 6), nullptr);
  EXPECT_EQ(sgFlags.BanSelected(), 0);
  EXPECT_EQ(form->Caption(), path);
  EXPECT_EQ(Status(), "棋譜を読み込みました");
  EXPECT_EQ(TurnCaption(), "先手:3手目");
  ChooseMenu(kRun, "一手戻す(&B)");  // the loaded moves can be taken back
  EXPECT_EQ(Game().MoveCount(), 1);
}

TEST_F(CommandTest, SavedGameOpensAgain) {
  PlayTwoMoves();
  Play(7, 7, 1, 1);  // capture with promotion (answered Yes)
  Play(2, 0, 1, 1);
  const std::string path = Path("round.kqv");
  Save(path);
  const std::string saved = ReadAll(path);
  ChooseMenu(kFile, "新規(&N)");
  Open(path);
  EXPECT_EQ(Game().MoveCount(), 4);
  EXPECT_EQ(Game().Mochi(Sente)->size(), 1u);
  EXPECT_EQ(Game().Mochi(Gote)->size(), 1u);
  Save(path);
  EXPECT_EQ(ReadAll(path), saved);
}

TEST_F(CommandTest, CancelledDialogsChangeNothing) {
  PlayTwoMoves();
  QApplication::processEvents();
  ShowStatusText(form->StatusBar1, "marker");
  Open("");
  EXPECT_EQ(Status(), "marker");
  Save("");
  EXPECT_EQ(Status(), "marker");
  EXPECT_EQ(Game().MoveCount(), 2);
  EXPECT_EQ(form->Caption(), "REzo");
  EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(CommandTest, UnreadableFileKeepsTheGame) {
  PlayTwoMoves();
  ClickSquare(1, 7);
  const std::string path = Path("vanishing.kqv");
  WriteAll(path, kTwoMoves);
  // The file is gone by the time the command opens it.
  Open(path, [path] { QFile::remove(QString::fromStdString(path)); });
  EXPECT_EQ(Game().MoveCount(), 2);
  EXPECT_NE(At(2, 3), nullptr);
  EXPECT_EQ(sgFlags.BanSelected(), 1);
  EXPECT_EQ(form->Caption(), "REzo");
  EXPECT_TRUE(SaysWhy(Status(), kLoadFailed));
}

// What a failed Open must leave alone: the position, hands, history, selection and caption.
struct GameView {
  std::string ban;
  int banSelected;
  std::string caption;
  bool operator==(const GameView& o) const {
    return ban == o.ban && banSelected == o.banSelected && caption == o.caption;
  }
};

std::ostream& operator<<(std::ostream& out, const GameView& v) {
  return out << v.ban << "selected " << v.banSelected << " caption " << v.caption;
}

class OpenFailureTest : public CommandTest {
 protected:
  // Two moves played, saved (so the caption names a file) and a piece selected.
  void SetUp() override {
    CommandTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    PlayTwoMoves();
    Save(Path("game.kqv"));
    ClickSquare(1, 7);
  }
  GameView View() const { return {DescribeBan(Game()), sgFlags.BanSelected(), form->Caption()}; }
  // Opens `path`, which must be refused with the game kept, and checks that Undo still works.
  void ExpectRefused(const std::string& path) {
    const GameView before = View();
    Open(path);
    EXPECT_EQ(View(), before);
    EXPECT_TRUE(SaysWhy(Status(), kLoadFailed));
  }
};

TEST_F(OpenFailureTest, RecordThatDoesNotReadWholeKeepsTheGame) {
  struct Row {
    const char* name;
    std::string data;
  };
  std::string noise(4096, '\0');
  unsigned seed = 12345;
  for (char& c : noise) c = static_cast<char>((seed = seed * 1103515245 + 12345) >> 16);
  const Row rows[] = {
      {"empty", ""},
      {"random bytes", noise},
      {"5 MB line without a number", std::string(5'000'000, 'x')},
      {"three-million-digit count", "# \r\n" + std::string(3'000'000, '7') + "\r\n"},
      {"ends before its last entry", "# \r\n3\r\n6 6 6 5 0\r\n2 2 2 3 0\r\n"},
      {"ends inside an entry", "# \r\n1\r\n6 6 6"},
      {"a word for a number", "# \r\n2\r\n6 6 6 5 0\r\nfive\r\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string path = Path("bad.kqv");
    WriteAll(path, row.data);
    ExpectRefused(path);
  }
  ChooseMenu(kRun, "一手戻す(&B)");  // the game's own moves can still be taken back
  EXPECT_EQ(Game().MoveCount(), 1);
}

// Opening a pipe must not wait for a writer. Should it wait all the same, a writer is opened
// every few seconds, so the test ends and reports it.
TEST_F(OpenFailureTest, OnlyRegularFilesAreRead) {
  const std::string fifo = Path("pipe.kqv");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string fifoLink = Path("pipe-link.kqv");
  ASSERT_EQ(symlink(fifo.c_str(), fifoLink.c_str()), 0);
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  bool blocked = false;
  std::thread release([&] {
    std::unique_lock<std::mutex> lock(mutex);
    while (!done.wait_for(lock, std::chrono::seconds(5), [&] { return finished; })) {
      const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd < 0) continue;  // no reader: a writer cannot open without blocking
      blocked = true;
      close(fd);
    }
  });
  for (const std::string& path :
       {fifo, fifoLink, std::string("/dev/null"), std::string("/dev/zero")}) {
    SCOPED_TRACE(path);
    ExpectRefused(path);
  }
  {
    std::lock_guard<std::mutex> lock(mutex);
    finished = true;
  }
  done.notify_one();
  release.join();
  EXPECT_FALSE(blocked) << "Open waited on the pipe";
}

TEST_F(OpenFailureTest, SymbolicLinkToARecordOpens) {
  const std::string target = Path("target.kqv");
  WriteAll(target, "# \r\n1\r\n6 6 6 5 0\r\n");
  const std::string link = Path("link.kqv");
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  Open(link);
  EXPECT_EQ(Game().MoveCount(), 1);
  EXPECT_EQ(form->Caption(), link);
  EXPECT_EQ(Status(), "棋譜を読み込みました");
}

// Entries the rules refuse are skipped; the record still read whole.
TEST_F(CommandTest, RecordWithRefusedEntriesOpens) {
  const std::string path = Path("refused.kqv");
  WriteAll(path, "# \r\n3\r\n6 6 6 5 0\r\n0 0 0 5 0\r\n2 2 2 3 0\r\n");
  Open(path);
  EXPECT_EQ(Game().MoveCount(), 2);
  EXPECT_NE(At(2, 3), nullptr);
  EXPECT_EQ(form->Caption(), path);
  EXPECT_EQ(Status(), "棋譜を読み込みました");
}

// The dialog helper must answer with the name it is given, also when the dialog still remembers
// the last file it chose.
TEST_F(CommandTest, EachFileDialogIsAnsweredWithItsOwnName) {
  const std::string first = Path("first.kqv");
  const std::string second = Path("second.kqv");
  WriteAll(first, kTwoMoves);
  WriteAll(second, "# \r\n1\r\n6 6 6 5 0\r\n");
  // The name box has no focus when the dialog's window is not the active one; the dialog then
  // still shows the last file selected in its list.
  auto unfocus = [] {
    WhenModal("QFileDialog", [](QWidget* dialog) {
      if (auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit")) edit->clearFocus();
    });
  };
  Open(first);
  EXPECT_EQ(form->OpenDialog1->FileName(), first);
  unfocus();
  Open(second);
  EXPECT_EQ(form->OpenDialog1->FileName(), second);
  EXPECT_EQ(Game().MoveCount(), 1);
  Save(first);
  unfocus();
  Save(second);
  EXPECT_EQ(form->SaveDialog1->FileName(), second);
  EXPECT_EQ(ReadAll(second), "# \r\n1\r\n6 6 6 5 0\r\n");
}

struct FileType {
  mode_t type;
  const char* name;
};

FileType TypeOf(const std::string& path) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) return {0, "nothing"};
  switch (info.st_mode & S_IFMT) {
    case S_IFREG:
      return {S_IFREG, "regular file"};
    case S_IFIFO:
      return {S_IFIFO, "pipe"};
    case S_IFCHR:
      return {S_IFCHR, "device"};
    case S_IFLNK:
      return {S_IFLNK, "symbolic link"};
    default:
      return {info.st_mode & S_IFMT, "other"};
  }
}

TEST_F(CommandTest, SaveLeavesPipesAndDevicesAlone) {
  PlayTwoMoves();
  std::vector<std::string> paths;
  paths.push_back(Path("pipe.kqv"));
  ASSERT_EQ(mkfifo(paths.back().c_str(), 0600), 0);
  paths.push_back(Path("pipe-link.kqv"));
  ASSERT_EQ(symlink(paths.front().c_str(), paths.back().c_str()), 0);
  // A copy of /dev/null, where the system allows making one.
  const std::string device = Path("null.kqv");
  if (mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) paths.push_back(device);
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    const mode_t before = TypeOf(path).type;
    Save(path);
    EXPECT_EQ(TypeOf(path).type, before) << "now a " << TypeOf(path).name;
    EXPECT_TRUE(SaysWhy(Status(), kSaveFailed));
    EXPECT_EQ(form->Caption(), "REzo");
  }
  EXPECT_EQ(TypeOf(Path("pipe.kqv")).type, S_IFIFO);
}

TEST_F(CommandTest, SaveThroughASymbolicLinkReplacesItsTarget) {
  PlayTwoMoves();
  const std::string target = Path("target.kqv");
  WriteAll(target, "old");
  const std::string link = Path("link.kqv");
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  Save(link);
  EXPECT_EQ(TypeOf(link).type, S_IFLNK);
  EXPECT_EQ(ReadAll(target), kTwoMoves);
  EXPECT_EQ(Status(), "棋譜を保存しました");
}

TEST_F(CommandTest, SaveRefusesADanglingLinkAndALoopAndLeavesThem) {
  PlayTwoMoves();
  ASSERT_EQ(symlink(Path("missing.kqv").c_str(), Path("dangling.kqv").c_str()), 0);
  ASSERT_EQ(symlink(Path("b.kqv").c_str(), Path("a.kqv").c_str()), 0);
  ASSERT_EQ(symlink(Path("a.kqv").c_str(), Path("b.kqv").c_str()), 0);
  for (const char* name : {"dangling.kqv", "a.kqv"}) {
    SCOPED_TRACE(name);
    Save(Path(name));
    EXPECT_EQ(TypeOf(Path(name)).type, S_IFLNK);
    EXPECT_TRUE(SaysWhy(Status(), kSaveFailed));
  }
  EXPECT_EQ(access(Path("missing.kqv").c_str(), F_OK), -1);
  EXPECT_EQ(QDir(dir.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                .size(),
            3);
}

// Saving onto a really full disk: the old record must survive and the failure be reported.
TEST_F(CommandTest, SaveOnAFullDiskKeepsTheOldRecord) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to mount a small tmpfs";
  const std::string mountPoint = Path("full");
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(mountPoint)));
  if (mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=16k") != 0) {
    GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
  }
  struct Unmount {
    std::string at;
    ~Unmount() { umount(at.c_str()); }
  } unmount{mountPoint};
  const std::string path = mountPoint + "/game.kqv";
  WriteAll(path, kTwoMoves);
  {
    std::ofstream filler(mountPoint + "/filler", std::ios::binary);
    const std::string block(1024, 'f');
    for (int i = 0; i < 64 && filler; ++i) {
      filler.write(block.data(), static_cast<std::streamsize>(block.size()));
      filler.flush();
    }
    ASSERT_FALSE(filler) << "the disk did not fill up";
  }
  PlayTwoMoves();
  Play(7, 7, 1, 1);
  Save(path);
  EXPECT_EQ(ReadAll(path), kTwoMoves);
  EXPECT_EQ(QDir(QString::fromStdString(mountPoint)).entryList(QDir::Files).size(), 2)
      << "a temporary file was left behind";
  EXPECT_TRUE(SaysWhy(Status(), kSaveFailed));
  EXPECT_EQ(form->Caption(), "REzo");
}

// Save names the record; Open lists records first and every file as well.
TEST_F(CommandTest, SaveAddsTheExtensionAndOpenListsAllFiles) {
  PlayTwoMoves();
  Save(Path("game1"));
  EXPECT_EQ(ReadAll(Path("game1.kqv")), kTwoMoves);
  EXPECT_FALSE(QFile::exists(dir.filePath("game1")));
  EXPECT_EQ(form->Caption(), Path("game1.kqv"));
  QStringList filters;
  WhenModal("QFileDialog", [&filters](QWidget* dialog) {
    filters = static_cast<QFileDialog*>(dialog)->nameFilters();
    static_cast<QDialog*>(dialog)->reject();
  });
  ChooseMenu(kFile, "開く(&O)");
  ASSERT_FALSE(filters.isEmpty());
  EXPECT_EQ(filters.front(), QString("QV軽視 (*.kqv)"));
  EXPECT_EQ(filters.back(), QString("すべてのファイル (*)"));
}

// A typed name that is there already is the file meant: it gets no extension.
TEST_F(CommandTest, SaveAddsNoExtensionToANameThatExists) {
  PlayTwoMoves();
  WriteAll(Path("plain"), "old");
  ASSERT_EQ(symlink(Path("plain").c_str(), Path("link").c_str()), 0);
  ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0600), 0);
  struct Case {
    const char* name;
    const char* status;
  };
  const Case cases[] = {
      {"plain", "棋譜を保存しました"},
      {"link", "棋譜を保存しました"},
      {"pipe", kSaveFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Save(Path(c.name));
    if (std::string(c.status) == kSaveFailed) {
      EXPECT_TRUE(SaysWhy(Status(), kSaveFailed));
    } else {
      EXPECT_EQ(Status(), c.status);
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(c.name) + ".kqv"));
  }
  EXPECT_EQ(ReadAll(Path("plain")), kTwoMoves);
  EXPECT_EQ(TypeOf(Path("pipe")).type, S_IFIFO);
}

constexpr char kExit[] = "終了(&X)";

// The window here is not the application's main form, so closing only hides it; that the loop
// then ends is exit_test's part.
class ExitCommandTest : public CommandTest {
 protected:
  // Chooses File > Exit, answering a question with `reply`; true when the window closed.
  bool Exit(int reply) {
    answer = reply;
    asked.clear();
    ChooseMenu(kFile, kExit);
    QApplication::processEvents();
    return !form->Window()->isVisible();
  }
};

struct ExitCase {
  const char* name;
  std::function<void()> before;
  bool asks;
};

TEST_F(ExitCommandTest, AsksOnlyWhenMovesAreUnsaved) {
  const std::string saved = Path("saved.kqv");
  const ExitCase cases[] = {
      {"a new window", [] {}, false},
      {"moves, then New",
       [this] {
         PlayTwoMoves();
         ChooseMenu(kFile, "新規(&N)");
       },
       false},
      {"moves, then Save",
       [&] {
         PlayTwoMoves();
         Save(saved);
       },
       false},
      {"a record opened", [&] { Open(saved); }, false},
      {"a move taken back",
       [this] {
         Play(6, 6, 6, 5);
         ChooseMenu(kRun, "一手戻す(&B)");
       },
       false},
      {"moves", [this] { PlayTwoMoves(); }, true},
      {"a move after Save",
       [&] {
         Save(saved);
         Play(6, 6, 6, 5);
       },
       true},
      {"a move taken back after Save",
       [&] {
         PlayTwoMoves();
         Save(saved);
         ChooseMenu(kRun, "一手戻す(&B)");
       },
       true},
      {"a move after Open",
       [&] {
         Open(saved);
         Play(7, 6, 7, 5);
       },
       true},
      {"moves, then a failed Open",
       [&] {
         PlayTwoMoves();
         WriteAll(Path("bad.kqv"), "not a record");
         Open(Path("bad.kqv"));
       },
       true},
  };
  for (const ExitCase& c : cases) {
    SCOPED_TRACE(c.name);
    OpenWindow();
    c.before();
    EXPECT_TRUE(Exit(IDNO));
    ASSERT_EQ(asked.size(), c.asks ? 1u : 0u);
    if (!c.asks) continue;
    EXPECT_EQ(asked[0].text, "棋譜を保存しますか？");
    EXPECT_EQ(asked[0].caption, "終了の確認");
    EXPECT_EQ(asked[0].flags, MB_YESNOCANCEL | MB_DEFBUTTON1);
  }
}

TEST_F(ExitCommandTest, CancelKeepsTheGameAndTheCloseButtonAsksToo) {
  PlayTwoMoves();
  EXPECT_FALSE(Exit(IDCANCEL));
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_EQ(Game().MoveCount(), 2);
  answer = IDCANCEL;
  form->Window()->windowHandle()->close();  // the close button
  QApplication::processEvents();
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_TRUE(form->Window()->isVisible());
  answer = IDNO;
  form->Window()->windowHandle()->close();
  QApplication::processEvents();
  EXPECT_FALSE(form->Window()->isVisible());
  EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

// Yes runs Save: the window closes only once the record is written.
TEST_F(ExitCommandTest, YesClosesOnlyAfterTheGameIsSaved) {
  const std::pair<const char*, bool> cases[] = {
      {"", false},               // the dialog cancelled
      {"gone/game.kqv", false},  // the save failed
      {"game.kqv", true},
  };
  PlayTwoMoves();
  for (const auto& [name, closes] : cases) {
    SCOPED_TRACE(name);
    AnswerFileDialog(*name ? Path(name) : "");
    EXPECT_EQ(Exit(IDYES), closes);
    EXPECT_EQ(Game().MoveCount(), 2);
  }
  EXPECT_EQ(ReadAll(Path("game.kqv")), kTwoMoves);
  EXPECT_EQ(Status(), "棋譜を保存しました");
}

}  // namespace
