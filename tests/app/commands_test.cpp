// The menu commands: New, Open, Save, Undo, Cancel, About and the items that do nothing.

#include <sys/mount.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app_fixture.h"
#include "ui/sg_flags.h"

namespace {

constexpr char kFile[] = "ファイル(&F)";
constexpr char kRun[] = "実行(&R)";
constexpr char kHelp[] = "ヘルプ(&H)";
// The record of the first two moves played by PlayTwoMoves.
constexpr char kTwoMoves[] = "# \r\n2\r\n6 6 6 5 0\r\n2 2 2 3 0\r\n";

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::string& data) {
  std::ofstream out(path, std::ios::binary);
  out << data;
}

class CommandTest : public AppTest {
 protected:
  void PlayTwoMoves() {
    Play(6, 6, 6, 5);
    Play(2, 2, 2, 3);
  }
  void Open(const std::string& path, std::function<void()> after = nullptr) {
    AnswerFileDialog(path, std::move(after));
    ChooseMenu(kFile, "開く(&O)");
  }
  void Save(const std::string& path) {
    AnswerFileDialog(path);
    ChooseMenu(kFile, "保存(&S)");
  }
  std::string Path(const char* name) const { return dir.filePath(name).toStdString(); }

  QTemporaryDir dir;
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
  EXPECT_EQ(asked[0].text.rfind("REzo Version 0.10 ", 0), 0u) << asked[0].text;
  EXPECT_EQ(asked[0].text.find('\n'), std::string::npos);
  EXPECT_EQ(Game().MoveCount(), 2);
  EXPECT_EQ(Status(), "marker");
}

TEST_F(CommandTest, ItemsWithoutHandlersDoNothing) {
  PlayTwoMoves();
  ClickSquare(1, 7);
  ShowStatusText(form->StatusBar1, "marker");
  ChooseMenu(kRun, "対局(&R)");
  ChooseMenu(kRun, "投了(&G)");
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
  EXPECT_EQ(Status(), "棋譜を保存できませんでした");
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
  EXPECT_EQ(Status(), "棋譜を読み込めませんでした");
}

TEST_F(CommandTest, TruncatedRecordShowsWhatWasReplayed) {
  const std::string path = Path("short.kqv");
  WriteAll(path, "# \r\n3\r\n6 6 6 5 0\r\n");
  PlayTwoMoves();
  Play(1, 7, 2, 7);
  Open(path);
  EXPECT_EQ(Game().MoveCount(), 1);
  EXPECT_NE(At(6, 5), nullptr);
  EXPECT_EQ(form->Caption(), "REzo");
  EXPECT_EQ(Status(), "棋譜を読み込めませんでした");
  EXPECT_EQ(TurnCaption(), "後手:2手目");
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
  EXPECT_EQ(Status(), "棋譜を保存できませんでした");
  EXPECT_EQ(form->Caption(), "REzo");
}

}  // namespace
