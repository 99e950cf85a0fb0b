// Match play in the real window: the dialog, the clocks in the panel, moves switching them,
// pause, resignation, a fallen flag and taking a move back after the end. The clocks read a fake
// time source that each test moves by hand.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "ui/sg_clock_panel.h"
#include "ui/sg_flags.h"
#include "ui/sg_match_settings.h"
#include "ui/sg_settings.h"

namespace {

constexpr char kRun[] = "実行(&R)";
constexpr char kMatch[] = "対局(&R)";
constexpr char kResign[] = "投了(&G)";
constexpr char kPause[] = "中断(&P)";
constexpr char kResume[] = "再開(&C)";
constexpr char kUndo[] = "一手戻す(&B)";
constexpr char kOver[] = "終局後は指せません";
constexpr char kPaused[] = "対局を中断しています";

// The kinds the dialog's lists offer, in their order.
enum Kind { kNone, kByoyomi, kIncrement };

class MatchTest : public FileTest {
 protected:
  void SetUp() override {
    ForgetMatchSettings();
    FileTest::SetUp();
    form->UseTimeSource([this] { return at; });
    Application->SetBeepHook([this] { ++beeps; });
  }
  void TearDown() override {
    Application->SetBeepHook(nullptr);
    FileTest::TearDown();
  }

  // Starts a match in which both sides have `minutes` and `kind` with `extra` seconds.
  void StartMatch(int minutes, Kind kind, int extra, bool newGame = false) {
    AnswerMatchDialog([=](QWidget* dialog) {
      MatchField<QComboBox>(dialog, "SenteKind")->setCurrentIndex(kind);
      MatchField<QSpinBox>(dialog, "SenteMinutes")->setValue(minutes);
      MatchField<QSpinBox>(dialog, "SenteSeconds")->setValue(0);
      MatchField<QSpinBox>(dialog, "SenteExtra")->setValue(extra);
      MatchField<QRadioButton>(dialog, newGame ? "NewGame" : "FromShown")->setChecked(true);
    });
    ChooseMenu(kRun, kMatch);
    ASSERT_EQ(form->Match().State(), MatchState::Playing);
  }
  // What the panel shows for `side`: mark, name, main time and byoyomi, with bars between.
  std::string Clock(Side side) const {
    const SgClockPanel::Texts& t = form->ClockPanel()->Of(side);
    return t.mark->Caption() + "|" + t.name->Caption() + "|" + t.main->Caption() + "|" +
           t.extra->Caption();
  }
  // A real repaint of the board, once what was drawn last has been shown.
  void Repaint() {
    QTest::qWait(20);
    form->Ban->Widget()->repaint();
  }

  Millis at = 7000000;
  int beeps = 0;
};

TEST_F(MatchTest, ReturnStartsWithTheDefaultsAndThenTheLastSettings) {
  Play(6, 6, 6, 5);
  Play(2, 2, 2, 3);
  AnswerMatchDialog([](QWidget* dialog) {
    EXPECT_EQ(MatchField<QLineEdit>(dialog, "SenteName")->text(), QString("先手"));
    EXPECT_EQ(MatchField<QLineEdit>(dialog, "GoteName")->text(), QString("後手"));
    EXPECT_EQ(MatchField<QComboBox>(dialog, "Preset")->currentText(), QString("10分＋秒読み30秒"));
    EXPECT_EQ(MatchField<QComboBox>(dialog, "SenteKind")->currentIndex(), kByoyomi);
    EXPECT_EQ(MatchField<QSpinBox>(dialog, "SenteMinutes")->value(), 10);
    EXPECT_EQ(MatchField<QSpinBox>(dialog, "SenteSeconds")->value(), 0);
    EXPECT_EQ(MatchField<QSpinBox>(dialog, "SenteExtra")->value(), 30);
    EXPECT_FALSE(MatchField<QCheckBox>(dialog, "EachSide")->isChecked());
    EXPECT_TRUE(MatchField<QRadioButton>(dialog, "FromShown")->isChecked());
  });
  ChooseMenu(kRun, kMatch);
  EXPECT_EQ(form->Match().State(), MatchState::Playing);
  EXPECT_EQ(form->ModeLabel->Caption(), "対局モード");
  EXPECT_EQ(Game().MoveCount(), 2) << "from the position shown";
  EXPECT_EQ(Clock(Sente), "▶|先手|10:00|秒読み 30秒");
  EXPECT_EQ(Clock(Gote), "|後手|10:00|秒読み 30秒");

  // Names typed, the increment preset chosen with the keyboard, a new game.
  AnswerMatchDialog([](QWidget* dialog) {
    MatchField<QLineEdit>(dialog, "SenteName")->setText("羽生");
    MatchField<QLineEdit>(dialog, "GoteName")->setText("藤井");
    QComboBox* preset = MatchField<QComboBox>(dialog, "Preset");
    preset->setCurrentIndex(0);
    QTest::keyClick(preset, Qt::Key_Down);
    EXPECT_EQ(MatchField<QComboBox>(dialog, "SenteKind")->currentIndex(), kIncrement);
    MatchField<QRadioButton>(dialog, "NewGame")->setChecked(true);
  });
  ChooseMenu(kRun, kMatch);
  EXPECT_EQ(Game().MoveCount(), 0);
  EXPECT_EQ(Clock(Sente), "▶|羽生|3:00|加算 2秒");
  EXPECT_EQ(Clock(Gote), "|藤井|3:00|加算 2秒");

  AnswerMatchDialog(
      [](QWidget* dialog) {
        EXPECT_EQ(MatchField<QLineEdit>(dialog, "SenteName")->text(), QString("羽生"));
        EXPECT_EQ(MatchField<QComboBox>(dialog, "SenteKind")->currentIndex(), kIncrement);
        EXPECT_EQ(MatchField<QSpinBox>(dialog, "SenteMinutes")->value(), 3);
        EXPECT_EQ(MatchField<QSpinBox>(dialog, "SenteExtra")->value(), 2);
        EXPECT_TRUE(MatchField<QRadioButton>(dialog, "NewGame")->isChecked());
      },
      false);
  ChooseMenu(kRun, kMatch);
  EXPECT_EQ(Clock(Sente), "▶|羽生|3:00|加算 2秒") << "cancelled: the match goes on";
}

// The board started again, its settings read from the file: the dialog shows the last match's.
TEST_F(MatchTest, TheLastSettingsSurviveARestart) {
  AnswerMatchDialog([](QWidget* dialog) {
    MatchField<QLineEdit>(dialog, "SenteName")->setText("羽生");
    MatchField<QCheckBox>(dialog, "EachSide")->setChecked(true);
    MatchField<QComboBox>(dialog, "GoteKind")->setCurrentIndex(kIncrement);
    MatchField<QSpinBox>(dialog, "GoteMinutes")->setValue(3);
    MatchField<QSpinBox>(dialog, "GoteSeconds")->setValue(30);
    MatchField<QSpinBox>(dialog, "GoteExtra")->setValue(2);
  });
  ChooseMenu(kRun, kMatch);
  Settings().Load(Settings().Path());
  OpenWindow();
  AnswerMatchDialog(
      [](QWidget* dialog) {
        EXPECT_EQ(MatchField<QLineEdit>(dialog, "SenteName")->text(), QString("羽生"));
        EXPECT_EQ(MatchField<QLineEdit>(dialog, "GoteName")->text(), QString("後手"));
        EXPECT_TRUE(MatchField<QCheckBox>(dialog, "EachSide")->isChecked());
        EXPECT_EQ(MatchField<QSpinBox>(dialog, "SenteMinutes")->value(), 10);
        EXPECT_EQ(MatchField<QSpinBox>(dialog, "SenteExtra")->value(), 30);
        EXPECT_EQ(MatchField<QComboBox>(dialog, "GoteKind")->currentIndex(), kIncrement);
        EXPECT_EQ(MatchField<QSpinBox>(dialog, "GoteMinutes")->value(), 3);
        EXPECT_EQ(MatchField<QSpinBox>(dialog, "GoteSeconds")->value(), 30);
        EXPECT_EQ(MatchField<QSpinBox>(dialog, "GoteExtra")->value(), 2);
      },
      false);
  ChooseMenu(kRun, kMatch);
}

TEST_F(MatchTest, EachSideItsOwnControl) {
  AnswerMatchDialog([](QWidget* dialog) {
    MatchField<QCheckBox>(dialog, "EachSide")->setChecked(true);
    MatchField<QComboBox>(dialog, "GoteKind")->setCurrentIndex(kByoyomi);
    MatchField<QSpinBox>(dialog, "GoteMinutes")->setValue(0);
    MatchField<QSpinBox>(dialog, "GoteExtra")->setValue(30);
  });
  ChooseMenu(kRun, kMatch);
  EXPECT_EQ(Clock(Sente), "▶|先手|10:00|秒読み 30秒");
  EXPECT_EQ(Clock(Gote), "|後手|0:00|秒読み 30秒");
}

TEST_F(MatchTest, AMoveStopsTheMoversClockAndStartsTheOther) {
  StartMatch(1, kByoyomi, 10);
  at += 3500;
  Play(6, 6, 6, 5);
  EXPECT_EQ(Clock(Sente), "|先手|0:57|秒読み 10秒");
  EXPECT_EQ(Clock(Gote), "▶|後手|1:00|秒読み 10秒");
  at += 62000;  // into Gote's byoyomi
  form->ClockTick();
  EXPECT_EQ(Clock(Gote), "▶|後手|0:00|秒読み 8秒");
  Play(2, 2, 2, 3);
  EXPECT_EQ(Clock(Gote), "|後手|0:00|秒読み 10秒") << "byoyomi renewed";
  EXPECT_EQ(form->Match().MoveTimes(), (std::vector<Millis>{3500, 62000}));
  EXPECT_EQ(Game().MoveCount(), 2);
}

// Without a time control the clocks count each side's time used, and no flag falls.
TEST_F(MatchTest, WithoutATimeControlTheClocksCountUpAndNoFlagFalls) {
  StartMatch(0, kNone, 0);
  EXPECT_EQ(Clock(Sente), "▶|先手|0:00|時間制限なし");
  at += 75000;
  form->ClockTick();
  EXPECT_EQ(Clock(Sente), "▶|先手|1:15|時間制限なし");
  Play(6, 6, 6, 5);
  EXPECT_EQ(Clock(Sente), "|先手|1:15|時間制限なし");
  EXPECT_EQ(Clock(Gote), "▶|後手|0:00|時間制限なし");
  at += 10 * 3600 * 1000;
  form->ClockTick();
  EXPECT_EQ(form->Match().State(), MatchState::Playing);
  Play(2, 2, 2, 3);
  EXPECT_EQ(form->Match().MoveTimes(), (std::vector<Millis>{75000, 36000000}));
  EXPECT_EQ(form->Review().Record().Value(KifuKey::TimeLimit), nullptr);
}

TEST_F(MatchTest, PauseStopsBothClocksAndRefusesMoves) {
  StartMatch(1, kByoyomi, 10);
  at += 1000;
  ChooseMenu(kRun, kPause);
  EXPECT_EQ(Status(), kPaused);
  at += 600000;
  Play(6, 6, 6, 5);
  EXPECT_EQ(Game().MoveCount(), 0);
  EXPECT_EQ(Status(), kPaused);
  EXPECT_EQ(Clock(Sente), "▶|先手|0:59|秒読み 10秒") << "no time passed while paused";
  ChooseMenu(kRun, kResume);
  EXPECT_EQ(Status(), "先手番です");
  at += 500;
  Play(6, 6, 6, 5);
  EXPECT_EQ(form->Match().MoveTimes(), (std::vector<Millis>{1500}));
}

// A typed move is a move like any other for the clocks; while paused the box does not open.
TEST_F(MatchTest, ATypedMoveSwitchesTheClocksAndAPauseKeepsTheBoxShut) {
  StartMatch(1, kByoyomi, 10);
  at += 2000;
  WhenModal("QDialog", [](QWidget* box) {
    auto* line = box->findChild<QLineEdit*>("line");
    ASSERT_NE(line, nullptr);
    line->setText("7g7f");
    QTest::keyClick(line, Qt::Key_Return);
  });
  ChooseMenu(kRun, "指し手入力(&I)");
  EXPECT_EQ(Game().MoveCount(), 1);
  EXPECT_EQ(form->Match().MoveTimes(), (std::vector<Millis>{2000}));
  EXPECT_EQ(Clock(Gote), "▶|後手|1:00|秒読み 10秒");
  ChooseMenu(kRun, kPause);
  bool opened = false;
  QTimer::singleShot(200, [&opened] {
    if (QWidget* box = QApplication::activeModalWidget()) {
      opened = true;
      box->close();
    }
  });
  ChooseMenu(kRun, "指し手入力(&I)");
  QTest::qWait(300);
  EXPECT_FALSE(opened);
  EXPECT_EQ(Status(), kPaused);
}

TEST_F(MatchTest, ResignationEndsTheGame) {
  struct Row {
    const char* name;
    bool fromContextMenu;
  };
  for (const Row& row : {Row{"menu", false}, Row{"context menu", true}}) {
    StartMatch(10, kByoyomi, 30, true);
    Play(6, 6, 6, 5);
    Play(2, 2, 2, 3);
    at += 4000;
    if (row.fromContextMenu) {
      ChooseContext(SquarePoint(4, 4), "投了");
    } else {
      ChooseMenu(kRun, kResign);
    }
    EXPECT_EQ(form->Match().End(), MatchEnd::Resigned) << row.name;
    EXPECT_EQ(Status(), "まで2手で後手の勝ち") << row.name;
    EXPECT_EQ(Clock(Sente), "|先手|9:56|秒読み 30秒") << row.name;
    at += 60000;
    Repaint();
    EXPECT_EQ(Clock(Sente), "|先手|9:56|秒読み 30秒") << row.name << ": the clocks stopped";
    EXPECT_EQ(Status(), "まで2手で後手の勝ち") << row.name;
    Play(5, 6, 5, 5);
    EXPECT_EQ(Game().MoveCount(), 2) << row.name;
    EXPECT_EQ(Status(), kOver) << row.name;
    ChooseMenu("ファイル(&F)", "新規(&N)");
    EXPECT_EQ(form->Match().State(), MatchState::Off) << row.name;
    Play(5, 6, 5, 5);
    EXPECT_EQ(Game().MoveCount(), 1) << row.name << ": New plays as ever";
  }
}

TEST_F(MatchTest, TakingBackAMoveAfterTheResignationReopensTheGame) {
  StartMatch(10, kByoyomi, 30);
  Play(6, 6, 6, 5);
  at += 2000;
  Play(2, 2, 2, 3);
  ChooseMenu(kRun, kResign);
  ASSERT_EQ(form->Match().State(), MatchState::Over);
  at += 30000;
  ChooseMenu(kRun, kUndo);
  EXPECT_EQ(Game().MoveCount(), 1);
  EXPECT_EQ(form->Match().State(), MatchState::Playing);
  EXPECT_EQ(form->Match().End(), MatchEnd::None);
  EXPECT_EQ(Status(), "後手番です");
  EXPECT_EQ(Clock(Gote), "▶|後手|9:58|秒読み 30秒") << "as it stood at the move taken back";
  at += 1000;
  Play(2, 2, 2, 3);
  EXPECT_EQ(Game().MoveCount(), 2);
  EXPECT_EQ(form->Match().MoveTimes(), (std::vector<Millis>{0, 3000}));
}

// The flag falls between events, seen by the clock's timer, or at the moment of a move.
TEST_F(MatchTest, TimeRunningOutEndsTheGame) {
  struct Row {
    const char* name;
    bool byClick;
  };
  for (const Row& row : {Row{"timer", false}, Row{"click", true}}) {
    StartMatch(1, kByoyomi, 10, true);
    Play(6, 6, 6, 5);
    at += 70000;
    if (row.byClick) {
      ClickSquare(2, 2);
    } else {
      for (int i = 0; i < 300 && form->Match().State() == MatchState::Playing; ++i) {
        QTest::qWait(10);
      }
    }
    EXPECT_EQ(Status(), "まで1手で後手の切れ負け") << row.name;
    ClickSquare(2, 3);
    EXPECT_EQ(Status(), kOver) << row.name;
    EXPECT_EQ(Game().MoveCount(), 1) << row.name;
    EXPECT_EQ(form->Match().End(), MatchEnd::TimeUp) << row.name;
    EXPECT_EQ(Clock(Gote), "|後手|0:00|秒読み 0秒") << row.name;
    Repaint();
    EXPECT_EQ(Status(), "まで1手で後手の切れ負け") << row.name;
  }
}

TEST_F(MatchTest, AFlagThatFallsDuringThePromotionQuestionLeavesTheMoveUnmade) {
  StartMatch(0, kByoyomi, 10);
  Play(6, 6, 6, 5);
  Play(8, 2, 8, 3);
  Application->SetMessageBoxHook([this](const std::string&, const std::string&, int) {
    at += 10000;
    return IDYES;
  });
  Play(7, 7, 2, 2);  // the bishop may promote
  EXPECT_EQ(Game().MoveCount(), 2);
  EXPECT_EQ(form->Match().End(), MatchEnd::TimeUp);
  EXPECT_EQ(Status(), "まで2手で先手の切れ負け");
}

TEST_F(MatchTest, ByoyomiRingsItsLastFiveSeconds) {
  StartMatch(0, kByoyomi, 10);
  for (int left = 10; left > 0; --left) {
    form->ClockTick();
    EXPECT_EQ(Clock(Sente), "▶|先手|0:00|秒読み " + std::to_string(left) + "秒");
    at += 500;
    form->ClockTick();  // twice in a second rings once
    if (left > 1) at += 500;
  }
  EXPECT_EQ(beeps, 5);
  Play(6, 6, 6, 5);
  EXPECT_EQ(beeps, 5) << "a move in time rings no more";
}

// A running clock repaints its own labels, its main time once a second; the board and the stands
// are not drawn for it.
TEST_F(MatchTest, TheClockRunsWithoutRedrawingTheBoard) {
  form->UseTimeSource(SteadyNow);
  StartMatch(10, kByoyomi, 30);
  struct PaintCount : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) ++paints;
      return false;
    }
  } count, clock;
  QApplication::processEvents();
  for (TPaintBox* box : {form->Ban, form->Dai0, form->Dai1})
    box->Widget()->installEventFilter(&count);
  form->ClockPanel()->Of(Sente).main->Widget()->installEventFilter(&clock);
  const std::string before = Clock(Sente);
  QTest::qWait(2100);
  EXPECT_NE(Clock(Sente), before);
  EXPECT_EQ(count.paints, 0);
  EXPECT_GE(clock.paints, 1);
  EXPECT_LE(clock.paints, 3) << "two changes of the face in 2.1 s";
}

std::string HeaderValue(const Kifu& kifu, KifuKey key) {
  const std::string* value = kifu.Value(key);
  return value ? *value : "(none)";
}

std::vector<std::int32_t> RecordTimes(const Kifu& kifu) {
  std::vector<std::int32_t> times;
  for (const KifuMove& move : kifu.main.moves) times.push_back(move.elapsedMs);
  return times;
}

// The window's record follows the match: names and control at the start, each move's time as
// it is made, and the end as the match stands, taken back with the move.
TEST_F(MatchTest, TheRecordFollowsTheMatch) {
  AnswerMatchDialog([](QWidget* dialog) {
    MatchField<QLineEdit>(dialog, "SenteName")->setText("羽生");
    MatchField<QLineEdit>(dialog, "GoteName")->setText("藤井");
    MatchField<QSpinBox>(dialog, "SenteMinutes")->setValue(1);
    MatchField<QSpinBox>(dialog, "SenteExtra")->setValue(10);
  });
  ChooseMenu(kRun, kMatch);
  const Kifu& kifu = form->Review().Record();
  EXPECT_EQ(HeaderValue(kifu, KifuKey::Sente), "羽生");
  EXPECT_EQ(HeaderValue(kifu, KifuKey::Gote), "藤井");
  EXPECT_EQ(HeaderValue(kifu, KifuKey::TimeLimit), "1分");
  EXPECT_EQ(HeaderValue(kifu, KifuKey::Byoyomi), "10秒");
  EXPECT_NE(HeaderValue(kifu, KifuKey::Start), "(none)");
  at += 3400;
  Play(6, 6, 6, 5);
  at += 12999;
  Play(2, 2, 2, 3);
  EXPECT_EQ(RecordTimes(kifu), (std::vector<std::int32_t>{3000, 12000}));
  EXPECT_EQ(form->KifuList->RowText(2), "2 △３四歩  0:12");
  struct Step {
    const char* name;
    const char* item;
    KifuEnd end;
    bool ended;
  };
  const Step steps[] = {
      {"paused", kPause, KifuEnd::Chudan, false},
      {"resumed", kResume, KifuEnd::None, false},
      {"resigned", kResign, KifuEnd::Toryo, true},
      {"taken back", kUndo, KifuEnd::None, false},
  };
  for (const Step& step : steps) {
    ChooseMenu(kRun, step.item);
    EXPECT_EQ(kifu.main.end, step.end) << step.name;
    EXPECT_EQ(kifu.Value(KifuKey::End) != nullptr, step.ended) << step.name;
  }
  EXPECT_EQ(RecordTimes(kifu), (std::vector<std::int32_t>{3000}));
  at += 80000;
  form->ClockTick();
  EXPECT_EQ(kifu.main.end, KifuEnd::KireMake);
}

// What Save writes of a match, format by format: names, control, dates, times and the end.
TEST_F(MatchTest, SaveWritesTheMatchInEachFormat) {
  AnswerMatchDialog([](QWidget* dialog) {
    MatchField<QLineEdit>(dialog, "SenteName")->setText("羽生");
    MatchField<QLineEdit>(dialog, "GoteName")->setText("藤井");
    MatchField<QSpinBox>(dialog, "SenteMinutes")->setValue(1);
    MatchField<QSpinBox>(dialog, "SenteExtra")->setValue(10);
  });
  ChooseMenu(kRun, kMatch);
  at += 3400;
  Play(6, 6, 6, 5);
  at += 12999;
  Play(2, 2, 2, 3);
  at += 1500;
  ChooseMenu(kRun, kResign);
  struct Row {
    const char* name;
    std::vector<std::string> lines;  // each found in the text, in this order
  };
  const Row rows[] = {
      {"game.kifu",
       {"先手：羽生", "後手：藤井", "開始日時：", "持ち時間：1分", "秒読み：10秒", "終了日時：",
        "   1 ７六歩(77)   ( 0:03/00:00:03)", "   2 ３四歩(33)   ( 0:12/00:00:12)",
        "   3 投了         ( 0:01/00:00:04)", "まで2手で後手の勝ち"}},
      {"game.csa",
       {"N+羽生", "N-藤井", "$START_TIME:", "$TIME_LIMIT:00:01+10", "$END_TIME:", "+7776FU", "T3",
        "-3334FU", "T12", "%TORYO"}},
  };
  for (const Row& row : rows) {
    Save(Path(row.name));
    const std::string text = ReadAll(Path(row.name));
    std::size_t at = 0;
    for (const std::string& line : row.lines) {
      const std::size_t found = text.find(line, at);
      ASSERT_NE(found, std::string::npos)
          << row.name << ": no " << line << " after " << at << " in\n"
          << text;
      at = found + line.size();
    }
  }
}

// A record saved from a match opens with its names and times shown, and no clock runs.
TEST_F(MatchTest, ReopeningAMatchRecordShowsNamesAndTimesAndStartsNoClock) {
  struct Row {
    const char* name;
    const char* text;
  };
  const Row rows[] = {
      {"saved.csa",
       "V2.2\nN+羽生\nN-藤井\n$TIME_LIMIT:00:01+10\nPI\n+\n+7776FU\nT3\n-3334FU\nT12\n"
       "%TORYO\n"},
      {"saved.kifu",
       "先手：羽生\r\n後手：藤井\r\n持ち時間：1分\r\n秒読み：10秒\r\n手合割：平手\r\n"
       "手数----指手---------消費時間--\r\n   1 ７六歩(77)   ( 0:03/00:00:03)\r\n"
       "   2 ３四歩(33)   ( 0:12/00:00:12)\r\n   3 投了         ( 0:01/00:00:04)\r\n"
       "まで2手で後手の勝ち\r\n"},
  };
  for (const Row& row : rows) {
    const std::string path = Path(row.name);
    WriteAll(path, row.text);
    Open(path);
    ASSERT_EQ(Game().MoveCount(), 2) << row.name;
    EXPECT_EQ(form->PlayersLabel->Caption(), "▲羽生\n△藤井") << row.name;
    EXPECT_EQ(form->KifuList->RowText(1), "1 ▲７六歩  0:03") << row.name;
    EXPECT_EQ(form->KifuList->RowText(2), "2 △３四歩  0:12") << row.name;
    EXPECT_EQ(form->Match().State(), MatchState::Off) << row.name;
    EXPECT_EQ(form->ClockPanel(), nullptr) << row.name;
  }
}

// Leaving a match in progress asks to save it, and the record saved then ends 中断; answered
// Cancel, the match goes on.
TEST_F(MatchTest, LeavingAMatchAsksAndARecordSavedThenEndsSuspended) {
  StartMatch(10, kByoyomi, 30);
  Play(6, 6, 6, 5);
  leaveAnswer = IDCANCEL;
  ChooseMenu("ファイル(&F)", "新規(&N)");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].text, "棋譜を保存しますか？");
  EXPECT_EQ(form->Match().State(), MatchState::Playing);
  EXPECT_EQ(form->Review().Record().main.end, KifuEnd::None);
  leaveAnswer = IDYES;
  const std::string path = Path("left.kifu");
  AnswerFileDialog(path);
  ChooseMenu("ファイル(&F)", "新規(&N)");
  EXPECT_NE(ReadAll(path).find("   2 中断"), std::string::npos) << ReadAll(path);
  EXPECT_EQ(form->Match().State(), MatchState::Off);
}

// A match from an earlier position of the record plays on from there; while it goes on, the
// earlier positions may be looked at, but moves are made on the last.
TEST_F(MatchTest, AMatchPlaysOnFromThePositionShown) {
  Play(6, 6, 6, 5);
  Play(2, 2, 2, 3);
  Play(7, 7, 2, 2);  // the bishop takes, and may promote
  form->StepTo(1);
  StartMatch(10, kByoyomi, 30);
  EXPECT_EQ(form->Review().Steps().size(), 1u) << "the moves after it left the record";
  Play(2, 2, 2, 3);
  form->StepTo(0);
  Play(6, 6, 6, 5);
  EXPECT_EQ(Status(), "対局中は最後の局面で指します");
  ChooseMenu(kRun, kUndo);
  EXPECT_EQ(Game().MoveCount(), 1) << "the game's last move went back";
  EXPECT_EQ(form->Match().Clock().Turn(), Gote);
}

// New after a match leaves the panel as designed, to the pixel.
TEST_F(MatchTest, NewAfterAMatchLeavesThePanelAsDesigned) {
  const QImage designed = form->Panel1->Widget()->grab().toImage();
  StartMatch(10, kByoyomi, 30);
  EXPECT_NE(form->Panel1->Widget()->grab().toImage(), designed);
  ChooseMenu("ファイル(&F)", "新規(&N)");
  EXPECT_EQ(form->Panel1->Widget()->grab().toImage(), designed);
}

}  // namespace
