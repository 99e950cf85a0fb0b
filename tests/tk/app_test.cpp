// The global application object: start-up, the message loop and shut-down. Each test starts
// from no Qt application at all, as the program does.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "tk/forms.h"

namespace {

int argc = 1;
char name[] = "tk_app_test";
char* argv[] = {name, nullptr};

// What the forms saw when they were destroyed.
struct Record {
  int destroyed = 0;
  int destroyedWithQt = 0;
};
Record record;

class WatchedForm : public TForm {
 public:
  ~WatchedForm() override {
    ++record.destroyed;
    if (QCoreApplication::instance()) ++record.destroyedWithQt;
  }
};

// Ends a loop that the test failed to end, so a failure does not hang the run.
void ArmSafety(TForm* form, bool* fired) {
  auto* safety = new QTimer(form->Window());
  safety->setSingleShot(true);
  QObject::connect(safety, &QTimer::timeout, [fired] {
    *fired = true;
    QCoreApplication::exit(1);
  });
  safety->start(5000);
}

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    record = Record();
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
  }
  void TearDown() override { Application->SetMessageBoxHook(nullptr); }
};

struct CloseCase {
  const char* name;
  std::function<void(TForm*)> close;
};

TEST_F(AppTest, RunShowsTheMainFormAndShutsDownWhenItCloses) {
  const CloseCase cases[] = {
      {"Close", [](TForm* f) { f->Close(); }},
      {"close box", [](TForm* f) { f->Window()->windowHandle()->close(); }},
  };
  for (const CloseCase& c : cases) {
    SCOPED_TRACE(c.name);
    record = Record();
    Application->Initialize(argc, argv);
    ASSERT_NE(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr);
    WatchedForm* main = nullptr;
    WatchedForm* second = nullptr;
    Application->CreateForm(&main);
    Application->CreateForm(&second);
    ASSERT_TRUE(main && second);
    EXPECT_EQ(Application->MainForm(), main);
    QPointer<QMainWindow> window = main->Window();
    bool safetyFired = false;
    ArmSafety(main, &safetyFired);

    bool mainShown = false;
    bool secondShown = true;
    QTimer::singleShot(0, [&] {
      mainShown = main->Window()->isVisible();
      secondShown = second->Window()->isVisible();
      c.close(main);
    });
    Application->Run();

    EXPECT_FALSE(safetyFired);
    EXPECT_TRUE(mainShown);
    EXPECT_FALSE(secondShown);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(record.destroyed, 2);
    EXPECT_EQ(record.destroyedWithQt, 2);  // forms go before the Qt application
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
    EXPECT_EQ(Application->MainForm(), nullptr);
  }
}

TEST_F(AppTest, ClosingAnotherFormDoesNotEndTheLoop) {
  Application->Initialize(argc, argv);
  TForm* main = nullptr;
  TForm* other = nullptr;
  Application->CreateForm(&main);
  Application->CreateForm(&other);
  bool safetyFired = false;
  ArmSafety(main, &safetyFired);
  bool loopRanOn = false;
  QTimer::singleShot(0, [&] {
    other->Show();
    other->Close();
    QTimer::singleShot(50, [&] {
      loopRanOn = main->Window()->isVisible();
      main->Close();
    });
  });
  Application->Run();
  EXPECT_FALSE(safetyFired);
  EXPECT_TRUE(loopRanOn);
  EXPECT_EQ(QCoreApplication::instance(), nullptr);
}

// The program takes no arguments: Qt's own options on the command line change nothing.
TEST_F(AppTest, QtSeesNoCommandLineArguments) {
  char reverse[] = "-reverse";
  char title[] = "-qwindowtitle";
  char xyz[] = "XYZ";
  char* args[] = {name, reverse, title, xyz, nullptr};
  int count = 4;
  Application->Initialize(count, args);
  EXPECT_EQ(QApplication::layoutDirection(), Qt::LeftToRight);
  EXPECT_EQ(QCoreApplication::arguments(), QStringList{QString(name)});
  EXPECT_EQ(count, 4);
  EXPECT_STREQ(args[1], "-reverse");
  TForm* main = nullptr;
  Application->CreateForm(&main);
  main->SetCaption("REzo");
  QString shownTitle;
  QTimer::singleShot(0, [&] {
    shownTitle = main->Window()->windowHandle()->title();
    main->Close();
  });
  Application->Run();
  EXPECT_EQ(shownTitle, QString("REzo"));
}

TEST_F(AppTest, AnExistingQtApplicationIsUsedAndLeftAlive) {
  auto qt = std::make_unique<QApplication>(argc, argv);
  Application->Initialize(argc, argv);
  WatchedForm* main = nullptr;
  Application->CreateForm(&main);
  QTimer::singleShot(0, [&] { main->Close(); });
  Application->Run();
  EXPECT_EQ(record.destroyed, 1);
  EXPECT_EQ(QCoreApplication::instance(), qt.get());
  qt.reset();
}

TEST_F(AppTest, ExceptionFromAHandlerEndsRunAfterShutDownAndIsShown) {
  Application->Initialize(argc, argv);
  WatchedForm* main = nullptr;
  Application->CreateForm(&main);
  bool safetyFired = false;
  ArmSafety(main, &safetyFired);
  QTimer::singleShot(0, [] { throw Exception("盤が壊れました"); });
  std::string caught;
  try {
    Application->Run();
  } catch (const Exception& e) {
    caught = e.Message();
  }
  EXPECT_FALSE(safetyFired);
  EXPECT_EQ(caught, "盤が壊れました");
  EXPECT_EQ(record.destroyed, 1);
  EXPECT_EQ(QCoreApplication::instance(), nullptr);

  std::string text;
  std::string caption;
  int flags = -1;
  Application->SetMessageBoxHook([&](const std::string& t, const std::string& c, int f) {
    text = t;
    caption = c;
    flags = f;
    return IDOK;
  });
  Application->ShowException(Exception(caught));
  EXPECT_EQ(text, "盤が壊れました");
  EXPECT_EQ(caption, "tk_app_test");
  EXPECT_EQ(flags, MB_OK);
}

// After shut-down a box still shows: a Qt application is made for it alone. The test reaches
// that application through a start-up routine, which Qt runs for every application it makes.
QString shownText;
QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
bool closeNextBox = false;

void CloseTheBoxWhenItOpens() {
  if (!closeNextBox) return;
  closeNextBox = false;
  auto* poll = new QTimer(QCoreApplication::instance());
  QObject::connect(poll, &QTimer::timeout, [poll] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    shownText = box->text();
    shownIcon = box->icon();
    poll->stop();
    box->accept();
  });
  poll->start(10);
}

TEST_F(AppTest, ShowExceptionAfterShutDownShowsARealBox) {
  qAddPreRoutine(CloseTheBoxWhenItOpens);
  closeNextBox = true;
  Application->ShowException(Exception("読み込めません"));
  EXPECT_EQ(shownText, QString::fromUtf8("読み込めません"));
  EXPECT_EQ(shownIcon, QMessageBox::Critical);
  EXPECT_EQ(QCoreApplication::instance(), nullptr);
}

}  // namespace

// Qt cannot be shut down during static termination, so what is alive then must be left alone.
TEST_F(AppTest, ExitWithoutRunEndsCleanly) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        Application->Initialize(argc, argv);
        TForm* form = nullptr;
        Application->CreateForm(&form);
        form->Show();
        QApplication::processEvents();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}
