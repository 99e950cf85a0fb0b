// Every unsaved game is asked about before New, Open or a drop leaves it, as Exit asks: Yes
// saves first, and a save cancelled or failed keeps the game; No leaves it; Cancel keeps it.

#include <QFile>
#include <QMainWindow>
#include <QUrl>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app_fixture.h"

namespace {

constexpr char kRecord[] = "# \r\n1\r\n2 6 2 5 0\r\n";  // 3g3f

class LeaveTest : public FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    WriteAll(Path("other.kqv"), kRecord);
  }
  // The command, leaving the game for other.kqv (or a new game). `saveDialog` answers the Save
  // dialog that Yes opens: a name, or "" to cancel it; nothing when no Save dialog is expected.
  // `goesOn` says whether the Open dialog is expected after the question.
  void Leave(const std::string& how, const std::optional<std::string>& saveDialog, bool goesOn) {
    const std::string other = Path("other.kqv");
    const bool opens = how == "open" && goesOn;
    if (saveDialog) {
      // The Save dialog comes first, then the Open dialog when the game was saved.
      AnswerFileDialog(*saveDialog, [this, opens, other] {
        if (opens) AnswerFileDialog(other);
      });
    } else if (opens) {
      AnswerFileDialog(other);
    }
    if (how == "new") {
      ChooseMenu("ファイル(&F)", "新規(&N)");
    } else if (how == "open") {
      ChooseMenu("ファイル(&F)", "開く(&O)");
    } else {
      ASSERT_TRUE(Drop(form->Window(), {QUrl::fromLocalFile(QString::fromStdString(other))}));
    }
  }
  // Whether the game left is on the board: 7g7f played.
  bool GameKept() const { return At(6, 6) == nullptr && Game().MoveCount() == 1; }
  // Whether the command went on: a new game, or other.kqv opened.
  bool WentOn(const std::string& how) const {
    return how == "new" ? Game().MoveCount() == 0 : At(2, 6) == nullptr;
  }
};

TEST_F(LeaveTest, UnsavedGameIsAskedAboutByNewOpenAndDrop) {
  // What the Save dialog that Yes opens is answered with.
  enum SaveAs { kNoDialog, kSaved, kCancelled, kFailing };
  struct Case {
    const char* answer;
    int reply;
    SaveAs save;
    bool goesOn;  // the command goes on
  };
  const Case cases[] = {
      {"No", IDNO, kNoDialog, true},
      {"Cancel", IDCANCEL, kNoDialog, false},
      {"Yes, saved", IDYES, kSaved, true},
      {"Yes, save cancelled", IDYES, kCancelled, false},
      {"Yes, save failed", IDYES, kFailing, false},
  };
  for (const std::string how : {"new", "open", "drop"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(how + ": " + c.answer);
      OpenWindow();
      Play(6, 6, 6, 5);
      asked.clear();
      leaveAnswer = c.reply;
      const std::string savedAs = Path(("saved-" + how + ".kqv").c_str());
      QFile::remove(QString::fromStdString(savedAs));
      std::optional<std::string> saveDialog;
      if (c.save == kSaved) saveDialog = savedAs;
      if (c.save == kCancelled) saveDialog = "";
      if (c.save == kFailing) saveDialog = Path("missing-folder/game.kqv");
      Leave(how, saveDialog, c.goesOn);
      ASSERT_EQ(asked.size(), 1u);
      EXPECT_EQ(asked[0].text, "棋譜を保存しますか？");
      EXPECT_EQ(asked[0].flags, MB_YESNOCANCEL | MB_DEFBUTTON1);
      EXPECT_EQ(WentOn(how), c.goesOn);
      EXPECT_EQ(GameKept(), !c.goesOn);
      EXPECT_EQ(ReadAll(savedAs), c.save == kSaved ? "# \r\n1\r\n6 6 6 5 0\r\n" : "");
    }
  }
}

TEST_F(LeaveTest, AGameAsOpenedOrSavedIsNotAskedAbout) {
  const std::vector<std::function<void()>> before = {
      [] {},
      [this] {
        Play(6, 6, 6, 5);
        Save(Path("saved.kqv"));
      },
      [this] { Open(Path("other.kqv")); },
      [this] {
        Play(6, 6, 6, 5);
        ChooseMenu("実行(&R)", "一手戻す(&B)");
      },
  };
  for (std::size_t i = 0; i < before.size(); ++i) {
    SCOPED_TRACE(i);
    OpenWindow();
    before[i]();
    asked.clear();
    leaveAnswer = IDCANCEL;
    ChooseMenu("ファイル(&F)", "新規(&N)");
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(Game().MoveCount(), 0);
  }
}

}  // namespace
