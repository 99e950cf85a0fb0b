// The autosave: it follows every change to an unsaved game, goes when nothing is left unsaved
// or the board ends normally, is offered back after an abnormal end, and a damaged one is said
// once and kept aside. Each test has a state folder of its own, never the real home's.

#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <streambuf>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "fileio/autosave.h"
#include "kifu/formats.h"
#include "record/game_kifu.h"
#include "record/kifu_tree.h"
#include "ui/sg_autosave.h"

namespace {

constexpr char kRestore[] = "前回の対局を復元しますか？";

class StringSink : public std::streambuf {
 public:
  explicit StringSink(std::string* text) : text(text) {}

 protected:
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) text->push_back(static_cast<char>(c));
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    text->append(s, static_cast<std::size_t>(n));
    return n;
  }

 private:
  std::string* text;
};

class AutosaveTest : public FileTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(state.isValid());
    kept = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
    folder = state.filePath("REzo").toStdString();
    FileTest::SetUp();
  }
  void TearDown() override {
    FileTest::TearDown();
    qputenv("XDG_STATE_HOME", kept);
  }
  // A board started as the program starts it: with the autosave, after its first paint.
  void StartBoard() {
    form.reset();
    form = std::make_unique<TSgMainForm>();
    form->StartAutosave();
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Window()));
    QTest::qWait(50);
  }
  // The files in the state folder with the ending given.
  std::vector<std::string> Files(const char* ending) const {
    std::vector<std::string> found;
    if (!std::filesystem::exists(folder)) return found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      const std::string name = entry.path().string();
      if (name.size() > std::strlen(ending) &&
          name.compare(name.size() - std::strlen(ending), std::string::npos, ending) == 0)
        found.push_back(name);
    }
    return found;
  }
  // The one autosave's text once the writes are done; empty when there is none.
  std::string Saved() {
    form->FlushAutosave();
    const std::vector<std::string> saves = Files(".autosave");
    EXPECT_LE(saves.size(), 1u);
    return saves.empty() ? std::string() : ReadAll(saves.front());
  }
  static std::string TextOf(const SgBan& ban, const std::string& path, const std::string& caption) {
    std::string text;
    const auto shown = static_cast<std::size_t>(ban.MoveCount());
    EXPECT_TRUE(AutosaveText(GameKifu(Kifu(), ban), {path, caption, {}, shown}, &text));
    return text;
  }
  static std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
  }
  // An autosave as a board killed mid-game leaves it.
  void LeaveBehind(const std::string& text) const {
    Autosave save;
    ASSERT_TRUE(save.Start(folder));
    save.Write(text);
    save.Flush();
  }

  QTemporaryDir state;
  QByteArray kept;
  std::string folder;
};

TEST_F(AutosaveTest, FollowsEveryChangeAndGoesWhenNothingIsLeftUnsaved) {
  StartBoard();
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(Saved(), "");
  Play(6, 6, 6, 5);
  EXPECT_EQ(Saved(), TextOf(Game(), "", "REzo"));
  Play(2, 2, 2, 3);
  Play(7, 7, 1, 1);  // a capture, promoting (answered Yes)
  Play(2, 0, 1, 1);
  Click(form->Dai0, Dai0Point(0));  // Sente drops the bishop it holds
  ClickSquare(4, 4);
  ASSERT_EQ(Game().MoveCount(), 5);
  EXPECT_EQ(Saved(), TextOf(Game(), "", "REzo"));
  ChooseMenu("実行(&R)", "一手戻す(&B)");
  EXPECT_EQ(Game().MoveCount(), 4);
  EXPECT_EQ(Saved(), TextOf(Game(), "", "REzo"));
  const std::string path = Path("game.kqv");
  Save(path);
  EXPECT_EQ(Saved(), "") << "a saved game leaves nothing to recover";
  Play(4, 6, 4, 5);
  EXPECT_EQ(Saved(), TextOf(Game(), path, path));
  ChooseMenu("実行(&R)", "一手戻す(&B)");
  EXPECT_EQ(Saved(), "") << "the game is the saved one again";
  Play(4, 6, 4, 5);
  answer = IDNO;  // Exit without saving: a normal end
  ChooseMenu("ファイル(&F)", "終了(&X)");
  EXPECT_TRUE(Files(".autosave").empty());
  EXPECT_TRUE(Files(".lock").empty());
}

TEST_F(AutosaveTest, AGameLeftByAnAbnormalEndIsOfferedBack) {
  SgBan ban;
  ASSERT_TRUE(ban.Move(MakeSquare(6, 6), MakeSquare(6, 5), false));
  ASSERT_TRUE(ban.Move(MakeSquare(2, 2), MakeSquare(2, 3), false));
  const std::string path = Path("game.kqv");
  for (const int reply : {IDNO, IDYES}) {
    SCOPED_TRACE(reply == IDYES ? "Yes" : "No");
    LeaveBehind(TextOf(ban, path, path + " [*]"));
    asked.clear();
    answer = reply;
    StartBoard();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, kRestore);
    EXPECT_EQ(asked[0].flags, MB_YESNO | MB_DEFBUTTON1);
    if (reply == IDNO) {
      EXPECT_EQ(Game().MoveCount(), 0);
      EXPECT_TRUE(Files(".autosave").empty()) << "No removes it";
      continue;
    }
    EXPECT_EQ(Game().MoveCount(), 2);
    EXPECT_EQ(At(2, 2), nullptr);
    EXPECT_EQ(form->Caption(), path + " [*]");
    // In this board's own autosave, the old one gone; unsaved, so Exit asks.
    EXPECT_EQ(Saved(), TextOf(ban, path, path + " [*]"));
    asked.clear();
    answer = IDCANCEL;
    ChooseMenu("ファイル(&F)", "終了(&X)");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, "棋譜を保存しますか？");
  }
}

// The whole record comes back, not only the moves of the line followed: the start of a handicap
// game, its comments and its variations, and the move played since it was opened.
TEST_F(AutosaveTest, ARestoredGameKeepsItsStartCommentsAndVariations) {
  const std::string path = Path("game.kifu");
  WriteAll(path,
           "手合割：香落ち\r\n*上手が香を落とす\r\n手数----指手---------消費時間--\r\n"
           "   1 ３四歩(33)\r\n*角道を開ける\r\n   2 ７六歩(77)\r\n   3 ８四歩(83)\r\n"
           "\r\n変化：2手\r\n   2 ２六歩(27)\r\n");
  StartBoard();
  Open(path);
  ASSERT_EQ(Game().MoveCount(), 3);
  Play(1, 6, 1, 5);  // ２六歩, unsaved
  const Kifu before = form->Review().Record();
  ASSERT_EQ(before.start.handicap, "香落ち");
  ASSERT_EQ(before.main.comments.size(), 2u);
  ASSERT_EQ(before.main.variations.count(1), 1u);
  ASSERT_EQ(before.main.moves.size(), 4u);
  form->FlushAutosave();
  form.reset();  // killed
  asked.clear();
  answer = IDYES;
  StartBoard();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].text, kRestore);
  EXPECT_TRUE(SameKifu(form->Review().Record(), before));
  EXPECT_EQ(Game().MoveCount(), 4);
  EXPECT_EQ(form->Caption(), path);
}

// A game played on in a variation comes back in that variation, at the move it was at.
TEST_F(AutosaveTest, ARestoredGameShowsTheLineAndTheMoveItWasAt) {
  const std::string path = Path("game.kif");
  WriteAll(path, "手合割：平手\r\n   1 ７六歩(77)\r\n   2 ３四歩(33)\r\n   3 ２六歩(27)\r\n");
  StartBoard();
  Open(path);
  form->StepTo(1);
  Play(7, 2, 7, 3);  // ８四歩 in place of ３四歩: a variation, followed
  Play(1, 6, 1, 5);  // ２六歩
  form->StepTo(2);
  form->CommentMemo->Widget()->setFocus();  // a change at move 2 of the variation
  static_cast<QPlainTextEdit*>(form->CommentMemo->Widget())->setPlainText("ここから");
  const Kifu before = form->Review().Record();
  const KifuPath line = form->Review().Path();
  ASSERT_EQ(line.size(), 1u);
  form->FlushAutosave();
  form.reset();  // killed
  answer = IDYES;
  StartBoard();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(SameKifu(form->Review().Record(), before));
  EXPECT_EQ(form->Review().Path(), line);
  EXPECT_EQ(form->Review().Shown(), 2u);
  EXPECT_EQ(Game().MoveCount(), 2);
  EXPECT_NE(At(7, 3), nullptr) << "８四歩 is on the board";
  EXPECT_EQ(At(2, 3), nullptr) << "３四歩, of the main line, is not";
  EXPECT_EQ(At(1, 5), nullptr) << "nor ２六歩, played after the move shown";
}

// A huge record's autosave is written as it is made: the same bytes as the text made whole.
TEST_F(AutosaveTest, AnAutosaveWrittenAsItIsMadeIsTheWholeText) {
  Kifu kifu;
  KifuError error;
  ASSERT_TRUE(ReadKifu(Format::Kif,
                       "*はじめ\r\n   1 ７六歩(77)\r\n   2 ３四歩(33)\r\n\r\n変化：2手\r\n"
                       "   2 ８四歩(83)\r\n*ここから\r\n",
                       &kifu, &error));
  const AutosavePlace place = {"/tmp/a game.kif", "a game [*]", {{1, 0}}, 1};
  std::string whole;
  ASSERT_TRUE(AutosaveText(kifu, place, &whole));
  std::string made;
  StringSink sink(&made);
  EXPECT_TRUE(WriteAutosave(kifu, place, &sink));
  EXPECT_EQ(made, whole);
  AutosavePlace read;
  std::string record;
  EXPECT_TRUE(ReadAutosave(made, &read, &record));
  EXPECT_EQ(read.line, place.line);
}

// Autosaves earlier versions left: the board's own record of the line followed, then the whole
// record as KIF without the place in it.
TEST_F(AutosaveTest, AnAutosaveOfAnEarlierVersionIsOfferedBack) {
  const std::string kqv = "# \r\n2\r\n6 6 6 5 0\r\n2 2 2 3 0\r\n";
  const std::string kif = "   1 ７六歩(77)\n   2 ３四歩(33)\n";
  const std::string head = "path 0\n\ncaption 4\nREzo\n";
  for (const std::string& text :
       {"REzo autosave 1\n" + head + "kqv " + std::to_string(kqv.size()) + "\n" + kqv + "\n",
        "REzo autosave 2\n" + head + "kif " + std::to_string(kif.size()) + "\n" + kif + "\n"}) {
    SCOPED_TRACE(text.substr(0, 15));
    std::filesystem::remove_all(folder);
    LeaveBehind(text);
    asked.clear();
    answer = IDYES;
    StartBoard();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, kRestore);
    EXPECT_EQ(Game().MoveCount(), 2);
    EXPECT_EQ(At(2, 2), nullptr);
  }
}

TEST_F(AutosaveTest, ARunningBoardsAutosaveIsNotOffered) {
  StartBoard();
  Play(6, 6, 6, 5);
  const std::string first = Saved();
  ASSERT_NE(first, "");
  std::unique_ptr<TSgMainForm> running = std::move(form);
  StartBoard();  // a second board while the first runs
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(Game().MoveCount(), 0);
  Play(2, 6, 2, 5);
  form->FlushAutosave();
  running->FlushAutosave();
  std::vector<std::string> texts;
  for (const std::string& save : Files(".autosave")) texts.push_back(ReadAll(save));
  std::sort(texts.begin(), texts.end());
  std::vector<std::string> expected = {first, TextOf(Game(), "", "REzo")};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(texts, expected) << "each board keeps its own";
}

TEST_F(AutosaveTest, ADamagedAutosaveIsSaidOnceAndKeptAside) {
  SgBan ban;
  ASSERT_TRUE(ban.Move(MakeSquare(6, 6), MakeSquare(6, 5), false));
  const std::string whole = TextOf(ban, "", "REzo");
  struct Case {
    const char* name;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"empty", ""},
      {"not an autosave", "# \r\n1\r\n6 6 6 5 0\r\n"},
      {"cut short", whole.substr(0, whole.size() - 4)},
      {"a record cut short", "REzo autosave 1\npath 0\n\ncaption 4\nREzo\nkqv 8\n# \r\n3\r\n\n"},
      {"a field longer than the file", "REzo autosave 1\npath 99999999999999999999\n\n"},
      {"bytes after the end", whole + "x"},
      {"NUL bytes", std::string(64, '\0')},
      {"a line that is not numbers", Replaced(whole, "line 0\n\n", "line 3\n1 x\n")},
      {"half a fork", Replaced(whole, "line 0\n\n", "line 1\n1\n")},
      {"no move shown", Replaced(whole, "shown 1\n1\n", "shown 0\n\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(folder);
    LeaveBehind(c.text);
    asked.clear();
    StartBoard();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].flags, MB_OK);
    EXPECT_EQ(asked[0].text.find(kRestore), std::string::npos);
    const std::vector<std::string> aside = Files(".damaged");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_NE(asked[0].text.find(aside.front()), std::string::npos) << asked[0].text;
    EXPECT_EQ(ReadAll(aside.front()), c.text) << "kept as it was";
    EXPECT_EQ(Game().MoveCount(), 0);
    Play(6, 6, 6, 5);  // the board plays on, with an autosave of its own
    EXPECT_EQ(Saved(), whole);
    form.reset();  // killed: its autosave stays, and is offered, not said to be damaged
    asked.clear();
    answer = IDNO;
    StartBoard();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, kRestore);
    answer = IDYES;
  }
}

// Things that are no file to read: a folder, and a pipe, which must not hold the board.
TEST_F(AutosaveTest, AnAutosaveThatCannotBeReadIsKeptAsideToo) {
  for (const char* kind : {"folder", "pipe"}) {
    SCOPED_TRACE(kind);
    std::filesystem::remove_all(folder);
    LeaveBehind("placeholder");
    const std::string save = Files(".autosave").front();
    ASSERT_EQ(::unlink(save.c_str()), 0);
    if (std::string(kind) == "folder") {
      ASSERT_EQ(::mkdir(save.c_str(), 0700), 0);
    } else {
      ASSERT_EQ(::mkfifo(save.c_str(), 0600), 0);
    }
    asked.clear();
    StartBoard();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].flags, MB_OK);
    EXPECT_EQ(Files(".damaged").size(), 1u);
    EXPECT_EQ(Game().MoveCount(), 0);
  }
}

}  // namespace
