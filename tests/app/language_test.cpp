// The window in both of its languages: every text as designed in Japanese, every text in
// English in English, and a change of language shown at once.

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <cctype>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "ui/sg_clock_panel.h"
#include "ui/sg_lang.h"

namespace {

// Kana, kanji and full-width forms: what an English text never holds.
bool HasJapanese(const std::string& text) {
  for (const QChar c : QString::fromStdString(text)) {
    const char16_t u = c.unicode();
    if ((u >= 0x3000 && u <= 0x30FF) || (u >= 0x4E00 && u <= 0x9FFF) ||
        (u >= 0xFF00 && u <= 0xFFEF)) {
      return true;
    }
  }
  return false;
}

// The letter after the "&" that marks an access key, upper-cased; 0 for none.
char AccessKey(const std::string& caption) {
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    return static_cast<char>(std::toupper(static_cast<unsigned char>(caption[i + 1])));
  }
  return 0;
}

// The texts of a menu's visible items, depth first.
void AddMenuTexts(const QList<QAction*>& actions, std::vector<std::string>* texts) {
  for (QAction* action : actions) {
    if (action->isSeparator() || !action->isVisible()) continue;
    texts->push_back(action->text().toStdString());
    if (action->menu() != nullptr) AddMenuTexts(action->menu()->actions(), texts);
  }
}

// The descriptions of a filter written "description|pattern|...".
void AddFilterTexts(const std::string& filter, std::vector<std::string>* texts) {
  const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
  for (int i = 0; i < parts.size(); i += 2) texts->push_back(parts[i].toStdString());
}

// Standard shogi lets a knight stop unpromoted on the edge file, on 9c here; this board does
// not, so the record can be opened only up to the ply before.
constexpr char kEdgeKnight[] =
    "   1 ７六歩(77)\n   2 ３四歩(33)\n   3 ７七桂(89)\n   4 ４四歩(43)\n"
    "   5 ８五桂(77)\n   6 ４二飛(82)\n   7 ９三桂(85)\n   8 同　香(91)\n";

class LanguageTest : public FileTest {
 protected:
  void TearDown() override {
    SetLanguage(SgLanguage::Japanese);
    QApplication::processEvents();
    FileTest::TearDown();
  }

  // Puts `language` in use, as the language menu does, and lets the window follow.
  void Speak(SgLanguage language) {
    SetLanguage(language);
    QApplication::processEvents();
  }

  std::vector<std::string> MenuTexts() const {
    std::vector<std::string> texts;
    AddMenuTexts(form->Window()->menuBar()->actions(), &texts);
    return texts;
  }

  void AddShown(std::vector<std::string>* texts) {
    texts->push_back(form->TurnLabel->Caption());
    texts->push_back(Status());
  }

  void AddAsked(std::vector<std::string>* texts) {
    ASSERT_FALSE(asked.empty());
    texts->push_back(asked.back().text);
    texts->push_back(asked.back().caption);
  }

  // Every text the window shows, in the order a short session meets them: the menus, the
  // context menu, the panel and the status bar, the dialogs' filters, then each box and status
  // text that a move, Exit, Open and Save bring.
  std::vector<std::string> Session() {
    std::vector<std::string> texts = MenuTexts();
    for (const std::string& text : ChooseContext(SquarePoint(4, 4), "")) texts.push_back(text);
    texts.push_back(form->Title->Caption());
    texts.push_back(form->ModeLabel->Caption());
    AddShown(&texts);
    AddFilterTexts(form->OpenDialog1->Filter(), &texts);
    AddFilterTexts(form->SaveDialog1->Filter(), &texts);
    form->KA1->Click();
    AddAsked(&texts);
    answer = IDYES;
    Play(6, 6, 6, 5);
    Play(8, 2, 8, 3);
    Play(7, 7, 2, 2);  // the bishop may promote
    AddAsked(&texts);
    AddShown(&texts);
    answer = IDCANCEL;
    bool canClose = true;
    form->FormCloseQuery(nullptr, canClose);
    AddAsked(&texts);
    form->OpenFile(Path("missing.kqv"));
    texts.push_back(Status());
    const std::string edge = Path("edge.kifu");
    WriteAll(edge, kEdgeKnight);
    answer = IDNO;
    form->OpenFile(edge);
    AddAsked(&texts);
    AnswerFileDialog(Path("no-such-folder/game.kqv"));
    form->KS1->Click();
    texts.push_back(Status());
    AnswerFileDialog(Path("game.kqv"));
    form->KS1->Click();
    texts.push_back(Status());
    form->OpenFile(Path("game.kqv"));
    texts.push_back(Status());
    return texts;
  }
};

TEST_F(LanguageTest, JapaneseTextsAreTheDesignedOnes) {
  Speak(SgLanguage::Japanese);
  const std::vector<std::string> designed = {
      // the menu bar
      "ファイル(&F)", "新規(&N)", "開く(&O)", "最近使ったファイル(&R)", "保存(&S)", "終了(&X)",
      "実行(&R)", "対局(&R)", "指し手入力(&I)", "一手戻す(&B)", "投了(&G)", "中断(&P)", "再開(&C)",
      "最初へ(&A)", "一手戻る(&P)", "一手進む(&N)", "最後へ(&E)", "編集(&E)", "棋譜をコピー(&C)",
      "局面をコピー(&P)", "SFEN(&S)", "貼り付け(&V)", "表示(&V)", "棋譜(&K)", "盤面反転(&F)",
      "最終手を表示(&L)", "拡大(&Z)", "100%(&1)", "125%(&2)", "150%(&3)", "200%(&4)", "大きく(&I)",
      "小さく(&O)", "棋譜の表記(&N)", "日本語(&J)", "西洋式(&W)", "USI(&U)", "言語に合わせる(&L)",
      "言語(&G)", "日本語(&J)", "English(&E)", "デスクトップの言語(&D)", "ヘルプ(&H)",
      "バージョン情報(&A)",
      // the context menu
      "一手戻す", "投了", "キャンセル",
      // the panel and the status bar
      "REzo", "対局モード", "先手:1手目", "先手番です",
      // the dialogs' filters
      "QV軽視", "KIF形式", "KI2形式", "CSA形式", "USI形式", "すべての棋譜", "すべてのファイル",
      "QV形式", "KIF形式 (Shift_JIS)", "KIFU形式 (UTF-8)", "KI2形式 (Shift_JIS)", "CSA形式",
      // the version box
      "REzo Version " REZO_VERSION " Copyright (C) 2026 the REzo developers", "REzo for Windows",
      // a promotion, and the turn after it
      "角は成りますか？", "成/不成の選択", "後手:4手目", "後手番です",
      // Exit with the game unsaved, a failed Open, a record the board stops in
      "棋譜を保存しますか？", "終了の確認", "棋譜を読み込めませんでした: ファイルがありません",
      "7手目はこの盤では指せません。6手目までを開きますか？", "棋譜の読み込み",
      // a failed and a good Save, a good Open
      "棋譜を保存できませんでした: 保存先のフォルダがありません", "棋譜を保存しました",
      "棋譜を読み込みました"};
  EXPECT_EQ(Session(), designed);
}

TEST_F(LanguageTest, EveryTextHasItsEnglish) {
  Speak(SgLanguage::English);
  const std::vector<std::string> texts = Session();
  EXPECT_GE(texts.size(), 50u);
  for (const std::string& text : texts) EXPECT_FALSE(HasJapanese(text)) << text;
  // The pieces are named as English players name them.
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Promote the bishop?"), texts.end());
}

TEST_F(LanguageTest, AccessKeysAreTheSameInBothLanguages) {
  Speak(SgLanguage::Japanese);
  const std::vector<std::string> japanese = MenuTexts();
  Speak(SgLanguage::English);
  const std::vector<std::string> english = MenuTexts();
  ASSERT_EQ(english.size(), japanese.size());
  for (std::size_t i = 0; i < japanese.size(); ++i) {
    ASSERT_NE(AccessKey(japanese[i]), 0) << japanese[i];
    EXPECT_EQ(AccessKey(english[i]), AccessKey(japanese[i])) << japanese[i] << " " << english[i];
  }
}

// English texts longer than the designed Japanese get a smaller font inside their frames.
TEST_F(LanguageTest, EnglishLabelsStayInsideTheirFrames) {
  Speak(SgLanguage::English);
  const std::string path = Path("long.kqv");
  WriteLongRecord(path, 9998);
  form->OpenFile(path);
  ASSERT_EQ(Game().MoveCount(), 9998);
  struct Row {
    const TLabel* label;
    const TBevel* frame;
  } const rows[] = {{form->ModeLabel, form->Bevel1}, {form->TurnLabel, form->Bevel2}};
  for (const Row& row : rows) {
    EXPECT_FALSE(row.label->Caption().empty());
    // Inside the frame's one-pixel line.
    EXPECT_LE(row.label->Left() + row.label->Width(), row.frame->Left() + row.frame->Width() - 1)
        << row.label->Caption();
  }
}

// Zoomed, the labels still stay inside the frames' lines as the window shows them.
TEST_F(LanguageTest, EnglishLabelsStayInsideTheirFramesAtEveryZoom) {
  Speak(SgLanguage::English);
  const std::string path = Path("long.kqv");
  WriteLongRecord(path, 9998);
  form->OpenFile(path);
  ASSERT_EQ(Game().MoveCount(), 9998);
  for (const int percent : {125, 150, 200, 100}) {
    form->ChooseZoom(percent);
    const int line = DeviceLineWidth(percent / 100.0);
    for (const auto& [label, frame] :
         {std::pair{form->ModeLabel, form->Bevel1}, std::pair{form->TurnLabel, form->Bevel2}}) {
      const QRect text = label->Widget()->geometry(), inside = frame->Widget()->geometry();
      EXPECT_LE(text.x() + text.width(), inside.x() + inside.width() - line)
          << label->Caption() << " at " << percent << " %";
    }
  }
}

// The window as it shows once the events of the moment are handled: the grab repaints the
// board, and the status bar then shows the text that repaint set.
QImage Shown(QWidget* window) {
  QApplication::processEvents();
  window->grab();
  QApplication::processEvents();
  return window->grab().toImage();
}

// The language menu changes every text at once, the board's kanji stay, and back in Japanese
// the window is the designed one, pixel for pixel.
TEST_F(LanguageTest, ChangingTheLanguageRetranslatesTheOpenWindow) {
  Play(6, 6, 6, 5);
  const QImage japanese = Shown(form->Window());
  const QImage board = *form->Ban->Canvas()->Image();

  form->KLE1->Click();
  const QImage english = Shown(form->Window());
  EXPECT_EQ(ShownLanguage(), SgLanguage::English);
  EXPECT_EQ(form->FileF1->Caption(), "&File");
  EXPECT_EQ(Status(), "Gote to move");
  EXPECT_EQ(TurnCaption(), "Gote: move 2");
  EXPECT_TRUE(form->KLE1->Checked());
  EXPECT_FALSE(form->KLJ1->Checked());
  EXPECT_FALSE(form->KLD1->Checked());
  EXPECT_FALSE(english == japanese);
  EXPECT_TRUE(*form->Ban->Canvas()->Image() == board) << "the board's pieces are kanji in both";

  form->KLJ1->Click();
  EXPECT_TRUE(Shown(form->Window()) == japanese) << "the Japanese window is not the designed one";
  EXPECT_EQ(Status(), "後手番です");
}

// The match dialog's texts, designed in Japanese, have the room they need in English too: no
// control is narrower than its text asks for. The clock panel's texts stay in their frames.
TEST_F(LanguageTest, TheMatchDialogAndClocksHaveRoomForTheirEnglish) {
  Speak(SgLanguage::English);
  std::vector<std::string> texts;
  AnswerMatchDialog([&texts](QWidget* dialog) {
    texts.push_back(dialog->windowTitle().toStdString());
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
      if (!w->isVisibleTo(dialog)) continue;
      QString text;
      if (auto* label = qobject_cast<QLabel*>(w)) text = label->text();
      if (auto* button = qobject_cast<QAbstractButton*>(w)) text = button->text();
      if (auto* box = qobject_cast<QGroupBox*>(w)) text = box->title();
      if (auto* combo = qobject_cast<QComboBox*>(w)) {
        for (int i = 0; i < combo->count(); ++i) texts.push_back(combo->itemText(i).toStdString());
      }
      if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) text = spin->text();
      if (!text.isEmpty()) texts.push_back(text.toStdString());
      const bool sized = qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) ||
                         qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w);
      if (sized) {
        EXPECT_GE(w->width(), w->sizeHint().width())
            << w->objectName().toStdString() << " " << text.toStdString();
      }
    }
  });
  form->KR2->Click();
  ASSERT_EQ(form->Match().State(), MatchState::Playing);
  EXPECT_GE(texts.size(), 15u);
  for (const std::string& text : texts) EXPECT_FALSE(HasJapanese(text)) << text;
  for (Side side : {Sente, Gote}) {
    for (const TLabel* label :
         {form->ClockPanel()->Of(side).name, form->ClockPanel()->Of(side).extra}) {
      EXPECT_FALSE(HasJapanese(label->Caption())) << label->Caption();
      EXPECT_LE(label->Left() + label->Width(), 113 - 1) << label->Caption();
    }
  }
}

}  // namespace
