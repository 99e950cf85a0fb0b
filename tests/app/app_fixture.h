#pragma once

#include <gtest/gtest.h>

#include <QList>
#include <QPoint>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rules/sg_ban.h"
#include "ui/sg_main.h"

#include <QWidget>

// The title of the box that asks whether to save a game before New, Open or a drop leaves it.
constexpr char kLeaveQuestionTitle[] = "確認";

// One message box as the program asked for it.
struct AskedBox {
  std::string text;
  std::string caption;
  int flags = 0;
};

// Square centres and stand positions in the paint boxes' own pixels.
QPoint SquarePoint(int file, int rank);
QPoint Dai0Point(int index);
QPoint Dai1Point(int index);

// A .kqv record of `entries` legal moves: both rooks step aside and back, again and again.
void WriteLongRecord(const std::string& path, int entries);

// Sends a drag of `urls` over the window and, when it was accepted, drops it; whether the
// drop was taken.
bool Drop(QWidget* window, const QList<QUrl>& urls);

// Starts the application object once for the whole test program.
void StartApplication();

// Runs `act` on the first modal widget of class T that becomes active within a few seconds.
void WhenModal(const char* className, std::function<void(QWidget*)> act);

// Answers the next match dialog (実行 > 対局): `fill` may change its fields, found by their
// names, then Return starts the match; with `start` false Escape cancels it instead.
void AnswerMatchDialog(std::function<void(QWidget* dialog)> fill = nullptr, bool start = true);
// The match dialog's field `name` (a QLineEdit, QSpinBox, QComboBox, QCheckBox, QRadioButton).
template <class T>
T* MatchField(QWidget* dialog, const char* name) {
  T* field = dialog->findChild<T*>(name);
  EXPECT_NE(field, nullptr) << name;
  return field;
}

// A fresh main window on screen, with the selection cleared and every message box answered
// by `answer` (and recorded).
class AppTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;
  // Replaces the window by a fresh one on screen, with the selection cleared.
  void OpenWindow();

  void Click(TPaintBox* box, QPoint at, Qt::MouseButton button = Qt::LeftButton);
  void ClickSquare(int file, int rank, Qt::MouseButton button = Qt::LeftButton);
  // One move by two clicks on the board: from and to as (file, rank).
  void Play(int fromFile, int fromRank, int toFile, int toRank);
  // Chooses `item` from the top-level menu `menu` of the menu bar.
  void ChooseMenu(const std::string& menu, const std::string& item);
  // Right-clicks the board and chooses `item` from the context menu; returns its item texts.
  // The status text while the menu was open lands in statusWhileOpen (closing the menu may
  // repaint the board, which shows whose turn it is).
  std::vector<std::string> ChooseContext(QPoint at, const std::string& item);
  // Answers the next file dialog with `path`, or cancels it when `path` is empty; runs `after`
  // once the dialog was answered, before the command goes on.
  void AnswerFileDialog(const std::string& path, std::function<void()> after = nullptr);

  std::string Status() const { return form->StatusBar1->SimpleText(); }
  std::string TurnCaption() const { return form->TurnLabel->Caption(); }
  const SgBan& Game() const { return form->Game(); }
  const Koma* At(int file, int rank) const { return Game().KomaAt(MakeSquare(file, rank)); }
  // Whether the board picture shows white (the highlight) inside the square.
  bool ShowsWhite(int file, int rank) const;

  std::unique_ptr<TSgMainForm> form;
  std::vector<AskedBox> asked;
  int answer = IDYES;
  // The answer to whether to save an unsaved game before New, Open or a drop leaves it.
  int leaveAnswer = IDNO;
  std::string statusWhileOpen;
};

// Whether a status text is `failure` followed by why, in the window's Japanese: "棋譜を読み込め
// ませんでした: 3行目: 駒の名前が読めません", never the failure alone nor the record tool's
// English.
::testing::AssertionResult SaysWhy(const std::string& status, const std::string& failure);

constexpr char kLoadFailed[] = "棋譜を読み込めませんでした";
constexpr char kSaveFailed[] = "棋譜を保存できませんでした";

// Whole-file reads and writes for the tests' own files.
std::string ReadAll(const std::string& path);
void WriteAll(const std::string& path, const std::string& data);

// An app test with a private folder and File > Open and File > Save answered by name.
class FileTest : public AppTest {
 protected:
  void Open(const std::string& path, std::function<void()> after = nullptr);
  void Save(const std::string& path);
  std::string Path(const char* name) const { return dir.filePath(name).toStdString(); }

  QTemporaryDir dir;
};
