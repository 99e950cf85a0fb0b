#include "app_fixture.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDropEvent>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "tk/dialogs.h"
#include "ui/sg_app.h"
#include "ui/sg_flags.h"
#include "ui/sg_lang.h"
#include "ui/sg_settings.h"

QPoint SquarePoint(int file, int rank) { return {276 - 32 * file + 16, 56 + 32 * rank + 16}; }
QPoint Dai0Point(int index) { return {16, 8 + 20 * index + 10}; }
QPoint Dai1Point(int index) { return {16, 352 - 20 * index - 10}; }

namespace {

int argc = 1;
char name[] = "app_test";
char* argv[] = {name, nullptr};
// Made here rather than by Initialize, so that it goes when the tests end, not during static
// termination.
std::unique_ptr<QApplication> qtApp;

class QtAppEnvironment : public ::testing::Environment {
 public:
  void TearDown() override {
    Application->SetCatalogues({});
    qtApp.reset();
  }
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new QtAppEnvironment);

}  // namespace

void WriteLongRecord(const std::string& path, int entries) {
  static const char* const kCycle[] = {"1 7 2 7 0", "7 1 6 1 0", "2 7 1 7 0", "6 1 7 1 0"};
  std::ofstream out(path, std::ios::binary);
  out << "# \r\n" << entries << "\r\n";
  for (int i = 0; i < entries; ++i) out << kCycle[i % 4] << "\r\n";
}

// Sends a drag of `urls` over the window and, when it was accepted, drops it.
bool Drop(QWidget* window, const QList<QUrl>& urls) {
  QMimeData data;
  data.setUrls(urls);
  const QPoint at(200, 150);
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window, &enter);
  if (!enter.isAccepted()) return false;
  QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window, &drop);
  return drop.isAccepted();
}

// The settings go to a folder of the test program's own, never the user's, and each test starts
// from none.
void StartApplication() {
  if (qtApp) return;
  static QTemporaryDir configHome;
  qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
  qtApp = std::make_unique<QApplication>(argc, argv);
  StartBoard(argc, argv);
  TFileDialog::UseToolkitDialogs(true);
}

void WhenModal(const char* className, std::function<void(QWidget*)> act) {
  auto* timer = new QTimer(qApp);
  auto tries = std::make_shared<int>(500);
  QObject::connect(timer, &QTimer::timeout, [timer, tries, className, act] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal->inherits(className)) {
      timer->stop();
      timer->deleteLater();
      act(modal);
    } else if (--*tries == 0) {
      timer->stop();
      timer->deleteLater();
      ADD_FAILURE() << "no " << className << " appeared";
    }
  });
  timer->start(10);
}

void AnswerMatchDialog(std::function<void(QWidget*)> fill, bool start) {
  WhenModal("QDialog", [fill, start](QWidget* dialog) {
    if (fill) fill(dialog);
    QTest::keyClick(dialog, start ? Qt::Key_Return : Qt::Key_Escape);
    if (dialog->isVisible()) {
      ADD_FAILURE() << "the match dialog stayed open";
      static_cast<QDialog*>(dialog)->reject();
    }
  });
}

void AppTest::SetUpTestSuite() { StartApplication(); }

void AppTest::SetUp() {
  std::remove(Settings().Path().c_str());
  Settings().Load();
  SetLanguage(Settings().Language());
  Application->SetMessageBoxHook(
      [this](const std::string& text, const std::string& caption, int flags) {
        asked.push_back({text, caption, flags});
        return caption == kLeaveQuestionTitle ? leaveAnswer : answer;
      });
  OpenWindow();
}

void AppTest::OpenWindow() {
  form.reset();
  sgFlags.ClearBanSelected();
  sgFlags.ClearDaiSelected();
  form = std::make_unique<TSgMainForm>();
  // The designed window, which the tests know: the review pane beside it is hidden.
  form->ShowKifuPane(false);
  form->Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Window()));
  QApplication::processEvents();
}

void AppTest::TearDown() {
  Application->SetMessageBoxHook(nullptr);
  form.reset();
  QApplication::processEvents();
}

void AppTest::Click(TPaintBox* box, QPoint at, Qt::MouseButton button) {
  QTest::mouseClick(box->Widget(), button, Qt::NoModifier, at);
}

void AppTest::ClickSquare(int file, int rank, Qt::MouseButton button) {
  Click(form->Ban, SquarePoint(file, rank), button);
}

void AppTest::Play(int fromFile, int fromRank, int toFile, int toRank) {
  ClickSquare(fromFile, fromRank);
  ClickSquare(toFile, toRank);
}

namespace {

QAction* FindAction(const QList<QAction*>& actions, const std::string& text) {
  for (QAction* action : actions) {
    if (action->text().toStdString() == text) return action;
  }
  return nullptr;
}

}  // namespace

void AppTest::ChooseMenu(const std::string& menu, const std::string& item) {
  QMenuBar* bar = form->Window()->menuBar();
  QAction* top = FindAction(bar->actions(), menu);
  ASSERT_NE(top, nullptr) << menu;
  ASSERT_NE(top->menu(), nullptr) << menu;
  QAction* action = FindAction(top->menu()->actions(), item);
  ASSERT_NE(action, nullptr) << item;
  action->trigger();
}

std::vector<std::string> AppTest::ChooseContext(QPoint at, const std::string& item) {
  std::vector<std::string> texts;
  bool opened = false;
  auto* timer = new QTimer(qApp);
  QObject::connect(timer, &QTimer::timeout, [&, timer] {
    QMenu* menu = form->PopupMenu1->OpenMenu();
    if (menu == nullptr || !menu->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    opened = true;
    statusWhileOpen = Status();
    for (QAction* action : menu->actions()) texts.push_back(action->text().toStdString());
    QAction* chosen = FindAction(menu->actions(), item);
    if (chosen == nullptr) {
      menu->close();
      return;
    }
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(chosen).center());
  });
  timer->start(10);
  Click(form->Ban, at, Qt::RightButton);
  // The menu may run its own loop or return at once; wait until it was handled either way.
  for (int i = 0; i < 300 && !opened; ++i) QTest::qWait(10);
  if (!opened) {
    timer->stop();
    timer->deleteLater();
  }
  QApplication::processEvents();
  EXPECT_TRUE(opened) << "the context menu did not open";
  return texts;
}

void AppTest::AnswerFileDialog(const std::string& path, std::function<void()> after) {
  WhenModal("QFileDialog", [path, after](QWidget* widget) {
    auto* dialog = static_cast<QFileDialog*>(widget);
    if (path.empty()) {
      dialog->reject();
    } else {
      // The list's selection wins over the name box, and typing a name leaves the old selection
      // alone while the box has no focus: selectFile() replaces the selection (and, without the
      // focus, the box's text); the name is typed as well, as selectFile() leaves a focused box
      // alone.
      auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
      ASSERT_NE(edit, nullptr);
      const QString name = QString::fromStdString(path);
      dialog->selectFile(name);
      edit->setText(name);
      EXPECT_EQ(dialog->selectedFiles(), QStringList{name})
          << "the dialog would choose another file";
      static_cast<QDialog*>(dialog)->accept();  // the file dialog's own accept
      if (dialog->isVisible()) {
        ADD_FAILURE() << "the file dialog refused " << path;
        dialog->reject();
      }
    }
    if (after) after();
  });
}

bool AppTest::ShowsWhite(int file, int rank) const {
  // The box's own picture: grabbing the widget would paint it, and painting redraws.
  const QImage& picture = *form->Ban->Canvas()->Image();
  const int left = 276 - 32 * file;
  const int top = 56 + 32 * rank;
  for (int y = top + 1; y < top + 32; ++y) {
    for (int x = left + 1; x < left + 32; ++x) {
      if ((picture.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF) return true;
    }
  }
  return false;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::string& data) {
  std::ofstream out(path, std::ios::binary);
  out << data;
}

void FileTest::Open(const std::string& path, std::function<void()> after) {
  AnswerFileDialog(path, std::move(after));
  ChooseMenu("ファイル(&F)", "開く(&O)");
}

void FileTest::Save(const std::string& path) {
  AnswerFileDialog(path);
  ChooseMenu("ファイル(&F)", "保存(&S)");
}

::testing::AssertionResult SaysWhy(const std::string& status, const std::string& failure) {
  const std::string head = failure + ": ";
  if (status.compare(0, head.size(), head) != 0 || status.size() == head.size())
    return ::testing::AssertionFailure() << "no reason after the failure: " << status;
  for (const char c : status) {
    if (c >= 'a' && c <= 'z') return ::testing::AssertionFailure() << "not Japanese: " << status;
  }
  return ::testing::AssertionSuccess();
}
