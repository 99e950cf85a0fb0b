// Forms, menus, message boxes and file dialogs, driven headlessly (one QApplication for all
// tests comes from qt_app_env.cpp).

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tk/dialogs.h"
#include "tk/forms.h"
#include "tk/menus.h"

namespace {

// While alive, polls the running event loop until `find` yields a widget, then hands it to
// `act`. Whatever is still modal a little later is rejected and counted as a leftover, so a test
// whose dialog does not close as expected fails instead of hanging.
class Driver {
 public:
  // The blocking call under test must come after construction: the timers fire only inside the
  // event loop that call runs. `find` is asked every 10 ms, and `act` runs at most once.
  Driver(std::function<QWidget*()> find, std::function<void(QWidget*)> act) {
    cleanup.setSingleShot(true);
    QObject::connect(&cleanup, &QTimer::timeout, [this] { RejectOpen(); });
    QObject::connect(&poll, &QTimer::timeout, [this, find, act] {
      QWidget* widget = find();
      // Only misses are counted. The first 299 return and wait for the next tick; the 300th, after
      // about three seconds, falls through to stop polling without calling `act`.
      if (!widget && ++tries < 300) return;
      // Polling ends before `act` runs, since a nested event loop inside `act` would otherwise
      // fire this timer again and call `act` a second time on the same widget.
      poll.stop();
      if (!widget) return;
      cleanup.start(300);  // armed first: `act` may itself block in a nested box
      act(widget);
    });
    poll.start(10);
  }
  // Meaningful once the blocking call has returned. Zero means the dialog closed through `act`
  // alone and not through the cleanup timer.
  int Leftovers() const { return leftovers; }

 private:
  // Works from the top modal widget down: a message box over a file dialog takes two rounds and
  // adds two to the count. The limit of five ends the loop even if a widget refuses to close.
  void RejectOpen() {
    for (int i = 0; i < 5 && QApplication::activeModalWidget(); ++i) {
      ++leftovers;
      QWidget* open = QApplication::activeModalWidget();
      // Rejecting a dialog makes its blocked exec return as cancelled; a modal widget that is no
      // QDialog has no such result and can only be closed.
      if (auto* dialog = qobject_cast<QDialog*>(open)) {
        dialog->reject();
      } else {
        open->close();
      }
    }
  }

  // Both timers are members, so they die with the Driver and their lambdas, which hold `this`,
  // cannot fire afterwards. A dialog that closes in time therefore leaves the cleanup unfired.
  QTimer poll;
  QTimer cleanup;
  int tries = 0;
  int leftovers = 0;
};

// Null until a modal widget is up, which is what keeps a Driver polling.
QWidget* ModalWidget() { return QApplication::activeModalWidget(); }

// The caller passes the result on to Add, which takes the item over and returns a plain pointer
// for further set-up. `clicks` is kept by address, so it must outlive the item; when null, the
// item has no handler at all.
std::unique_ptr<TMenuItem> Item(const std::string& caption, int* clicks = nullptr) {
  auto item = std::make_unique<TMenuItem>(caption);
  if (clicks) item->OnClick = [clicks](TObject*) { ++*clicks; };
  return item;
}

// The match is on the whole text, mnemonic included: "終了(&X)" is found, "終了" is not. The first
// match wins, and null comes back when there is none.
QAction* ActionNamed(QMenu* menu, const QString& text) {
  for (QAction* action : menu->actions()) {
    if (action->text() == text) return action;
  }
  return nullptr;
}

// ---- Forms

class FormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TMenuItem* file = menu.Items()->Add(Item("ファイル(&F)"));
    file->Add(Item("新規(&N)"));
    file->Add(Item("-"));
    TMenuItem* exit = file->Add(Item("終了(&X)"));
    // Captures the fixture, whose `form` member is still alive whenever the item can be triggered
    // in a test body.
    exit->OnClick = [this](TObject*) { form.Close(); };
    form.SetCaption("REzo");
    form.SetBorderStyle(bsSingle);
    form.SetBorderIcons(biSystemMenu | biMinimize);
    form.SetPosition(poDefaultPosOnly);
    form.SetMenu(&menu);
    form.SetClientSize(539, 385);
  }

  QMainWindow* Window() { return form.Window(); }

  // Declared before `form` because members are destroyed in reverse order: the form, which was
  // given this menu's address, goes first while the menu still exists.
  TMainMenu menu;
  TForm form;
};

TEST_F(FormTest, ClientAreaHasTheSetSizeBelowTheMenuBar) {
  form.Show();
  // Geometry is read only after the window is exposed, when the layout has placed the menu bar and
  // the client widget.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Window()));
  QWidget* client = form.ClientWidget();
  EXPECT_EQ(form.ClientWidth(), 539);
  EXPECT_EQ(form.ClientHeight(), 385);
  EXPECT_EQ(client->size(), QSize(539, 385));
  QMenuBar* bar = Window()->menuBar();
  // Without a bar of real height the position and size checks below would also hold for a form
  // that had no menu bar.
  ASSERT_GT(bar->height(), 0);
  EXPECT_EQ(bar->geometry().top(), 0);
  EXPECT_EQ(client->mapTo(Window(), QPoint(0, 0)), QPoint(0, bar->height()));
  // The menu bar adds to the window and takes nothing from the client area: a bar 22 pixels high
  // would give a window of 539 by 407.
  EXPECT_EQ(Window()->size(), QSize(539, 385 + bar->height()));
}

TEST_F(FormTest, SingleBorderFormCannotBeResized) {
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Window()));
  const QSize size = Window()->size();
  // Equal minimum and maximum sizes are what fix the window: Qt clamps the resize to 800 by 600
  // below back to this one size.
  EXPECT_EQ(Window()->minimumSize(), size);
  EXPECT_EQ(Window()->maximumSize(), size);
  Window()->resize(800, 600);
  // Lets pending resize and layout events arrive, so that a late change of size would be seen by
  // the checks that follow.
  QApplication::processEvents();
  EXPECT_EQ(Window()->size(), size);
  EXPECT_EQ(form.ClientWidget()->size(), QSize(539, 385));
}

TEST_F(FormTest, BorderIconsAreSystemMenuAndMinimiseOnly) {
  const Qt::WindowFlags flags = Window()->windowFlags();
  EXPECT_TRUE(flags & Qt::WindowTitleHint);
  EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
  EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  form.Show();
  // Asked again after Show, because changing window flags in Qt hides the widget; the form must
  // end up with the right flags and still be visible.
  EXPECT_FALSE(Window()->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(Window()->isVisible());
}

TEST_F(FormTest, CaptionIsShownAsWritten) {
  // "[*]" is Qt's placeholder for the modified mark and is dropped from a plain window title, so a
  // path containing it shows whether the form escapes it. Caption must still give back the
  // unescaped text.
  for (const std::string path : {"/home/棋士/対局 1.kqv", "/tmp/a[*]b.kqv"}) {
    form.SetCaption(path);
    form.Show();
    // The native window's title is what the desktop shows.
    EXPECT_EQ(Window()->windowHandle()->title(), QString::fromUtf8(path.c_str()));
    EXPECT_EQ(form.Caption(), path);
  }
}

TEST_F(FormTest, FormFontReachesChildrenButNotTheMenuBar) {
  form.Font()->SetName("ＭＳ Ｐゴシック");
  // A negative height gives the size of the characters themselves, so -23 has to arrive as a font
  // of 23 pixels.
  form.Font()->SetHeight(-23);
  form.Font()->SetCharset(SHIFTJIS_CHARSET);
  form.FontChanged();
  // Created after FontChanged on purpose: it gets the font by Qt's inheritance from its parent.
  // The client widget owns it, so the test does not delete it.
  auto* child = new QWidget(form.ClientWidget());
  EXPECT_EQ(Window()->font().pixelSize(), 23);
  EXPECT_EQ(child->font().pixelSize(), 23);
  EXPECT_NE(Window()->menuBar()->font().pixelSize(), 23);
}

TEST_F(FormTest, ComponentsArePlacedInClientPixels) {
  auto* panel = form.Make<TPanel>(&form);
  panel->SetBounds(416, 0, 123, 361);
  // The argument to Make is the container, so the bevel's bounds count from the panel's corner:
  // 416 + 8 = 424 across, and 0 + 48 below the menu bar.
  auto* bevel = form.Make<TBevel>(panel);
  bevel->SetBounds(8, 48, 105, 25);
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Window()));
  EXPECT_EQ(panel->Widget()->parentWidget(), form.ClientWidget());
  EXPECT_EQ(bevel->Widget()->parentWidget(), panel->Widget());
  EXPECT_TRUE(bevel->Widget()->isVisible());
  const int bar = Window()->menuBar()->height();
  EXPECT_EQ(panel->Widget()->mapTo(Window(), QPoint(0, 0)), QPoint(416, bar));
  EXPECT_EQ(bevel->Widget()->mapTo(Window(), QPoint(0, 0)), QPoint(424, bar + 48));
  EXPECT_EQ(bevel->Widget()->size(), QSize(105, 25));
}

TEST_F(FormTest, ExitItemClosesTheForm) {
  form.Show();
  QMenu* fileMenu = Window()->menuBar()->actions().at(0)->menu();
  ASSERT_NE(fileMenu, nullptr);
  QAction* exit = ActionNamed(fileMenu, QString::fromUtf8("終了(&X)"));
  ASSERT_NE(exit, nullptr);
  // Runs the whole chain from Qt action to item handler to form.Close, and the window must be
  // hidden by the time trigger returns.
  exit->trigger();
  EXPECT_FALSE(Window()->isVisible());
}

struct CloseQueryCase {
  const char* name;
  // Receives the answer by reference. It has to start out true, since the allowing query leaves it
  // untouched and the form is still expected to close.
  std::function<void(bool&)> query;
  bool closes;
};

// Close and the close box both ask OnCloseQuery; a query that throws keeps the form open.
TEST_F(FormTest, CloseQueryDecidesWhetherTheFormCloses) {
  const CloseQueryCase cases[] = {
      {"query allows", [](bool&) {}, true},
      {"query refuses", [](bool& canClose) { canClose = false; }, false},
      {"query throws", [](bool&) { throw Exception("disk on fire"); }, false},
  };
  std::vector<std::string> shown;
  // The form reports an exception from the query through a message box. The hook notes its text
  // and answers at once, so no real box blocks the test.
  Application->SetMessageBoxHook([&](const std::string& text, const std::string&, int) {
    shown.push_back(text);
    return IDOK;
  });
  for (const CloseQueryCase& c : cases) {
    for (const bool closeBox : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (closeBox ? ", close box" : ", Close"));
      int asked = 0;
      // Set anew in each round because it refers to `asked` and `c`, which live for one round
      // only.
      form.OnCloseQuery = [&](TObject* sender, bool& canClose) {
        EXPECT_EQ(sender, &form);
        ++asked;
        c.query(canClose);
      };
      // Shows the form again after rounds that closed it, so closing must leave the form usable.
      form.Show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(Window()));
      if (closeBox) {
        // Closing the native window takes the path of the desktop's close box, which reaches the
        // form as a close event and not through Close.
        Window()->windowHandle()->close();
      } else {
        form.Close();
      }
      QApplication::processEvents();
      // Exactly one question per attempt: a Close that asked and then raised a close event that
      // asked again would count two.
      EXPECT_EQ(asked, 1);
      EXPECT_EQ(Window()->isVisible(), !c.closes);
    }
  }
  // The hook and the query refer to locals of this test, while Application and the form outlive
  // them, so both are cleared before the test returns.
  Application->SetMessageBoxHook(nullptr);
  form.OnCloseQuery = nullptr;
  // Of the six rounds only the throwing query's two, one for Close and one for the close box,
  // report anything.
  EXPECT_EQ(shown, std::vector<std::string>(2, "disk on fire"));
}

// Each window is deleted by its form; a widget's owner must not delete it a second time.
TEST(FormLifetime, DestroyingAFormDeletesItsWindowAndWidgets) {
  auto form = std::make_unique<TForm>();
  // A QPointer turns null when its object is destroyed, so deletion can be checked without
  // touching freed memory.
  QPointer<QMainWindow> window = form->Window();
  auto* panel = form->Make<TPanel>(form.get());
  QPointer<QWidget> panelWidget = panel->Widget();
  // Puts a widget inside another component's widget, so that destruction also has to cope with a
  // parent and a child that are both owned by components.
  form->Make<TBevel>(panel);
  form.reset();
  EXPECT_TRUE(window.isNull());
  EXPECT_TRUE(panelWidget.isNull());
}

// ---- Menus

TEST(MainMenu, BuildsTopLevelMenusWithItemsAndSeparators) {
  TMainMenu menu;
  int news = 0;
  int undos = 0;
  TMenuItem* file = menu.Items()->Add(Item("ファイル(&F)"));
  TMenuItem* newItem = file->Add(Item("新規(&N)", &news));
  file->Add(Item("-"));
  file->Add(Item("終了(&X)"));
  TMenuItem* run = menu.Items()->Add(Item("実行(&R)"));
  run->Add(Item("対局(&R)"));
  run->Add(Item("一手戻す(&B)", &undos));

  TObject* sender = nullptr;
  // Replaces the handler that Item installed, so `news` is now raised here. It also records the
  // sender, which must be the menu item and not Qt's action.
  newItem->OnClick = [&](TObject* s) {
    sender = s;
    ++news;
  };
  QWidget parent;
  // Owned twice, by `parent` and by this pointer. Being declared later, the bar is destroyed first
  // and takes itself off its parent, so it is deleted once.
  std::unique_ptr<QMenuBar> bar(menu.CreateMenuBar(&parent));
  ASSERT_EQ(bar->actions().size(), 2);
  QMenu* fileMenu = bar->actions()[0]->menu();
  QMenu* runMenu = bar->actions()[1]->menu();
  ASSERT_TRUE(fileMenu && runMenu);
  EXPECT_EQ(bar->actions()[0]->text(), QString::fromUtf8("ファイル(&F)"));
  EXPECT_EQ(bar->actions()[1]->text(), QString::fromUtf8("実行(&R)"));

  const QList<QAction*> fileActions = fileMenu->actions();
  ASSERT_EQ(fileActions.size(), 3);
  EXPECT_EQ(fileActions[0]->text(), QString::fromUtf8("新規(&N)"));
  EXPECT_TRUE(fileActions[1]->isSeparator());
  EXPECT_EQ(fileActions[2]->text(), QString::fromUtf8("終了(&X)"));

  fileActions[0]->trigger();
  EXPECT_EQ(news, 1);
  EXPECT_EQ(sender, newItem);
  EXPECT_EQ(undos, 0);

  // Items without a handler are there, enabled, and do nothing.
  QAction* idle = ActionNamed(runMenu, QString::fromUtf8("対局(&R)"));
  ASSERT_NE(idle, nullptr);
  EXPECT_TRUE(idle->isEnabled());
  idle->trigger();
  // The exit item has no handler in this menu either. After these three triggers only `undos` may
  // have changed.
  fileActions[2]->trigger();
  ActionNamed(runMenu, QString::fromUtf8("一手戻す(&B)"))->trigger();
  EXPECT_EQ(news, 1);
  EXPECT_EQ(undos, 1);
}

TEST(MenuItem, ClickRunsTheHandlerOnlyWhenThereIsOne) {
  int clicks = 0;
  auto item = Item("一手戻す", &clicks);
  item->Click();
  EXPECT_EQ(clicks, 1);
  TMenuItem bare("投了");
  bare.Click();
  EXPECT_EQ(clicks, 1);
}

class PopupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    popup.Items()->Add(Item("一手戻す", &undos));
    popup.Items()->Add(Item("投了"));
    TMenuItem* cancel = popup.Items()->Add(Item("キャンセル"));
    cancel->OnClick = [this](TObject*) {
      ++cancels;
      // Notes the state at the moment the handler runs, asking both the popup object and Qt. It
      // must stay false: the menu has to be gone before its item's handler starts.
      openWhileHandled = popup.OpenMenu() != nullptr || QApplication::activePopupWidget();
    };
  }

  // Opens the popup and lets `act` work on it while it is open.
  void Run(std::function<void(QMenu*)> act) {
    // The Driver has to exist before Popup, which returns only after the menu has closed. The cast
    // below is sound because the widget comes from OpenMenu.
    Driver driver([this]() -> QWidget* { return popup.OpenMenu(); },
                  [act](QWidget* w) { act(static_cast<QMenu*>(w)); });
    popup.Popup(120, 90);
    // Checked after every run, so each way of closing used in these tests must leave neither an
    // open menu nor an active popup behind.
    EXPECT_EQ(popup.OpenMenu(), nullptr);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  }

  TPopupMenu popup;
  int undos = 0;
  int cancels = 0;
  bool openWhileHandled = false;
};

TEST_F(PopupTest, OpensAtThePositionWithItsItems) {
  QStringList texts;
  QPoint at;
  bool isActivePopup = false;
  // Everything is copied out while the menu is open and compared after Run, when the menu can no
  // longer be asked.
  Run([&](QMenu* menu) {
    for (QAction* action : menu->actions()) texts << action->text();
    at = menu->pos();
    isActivePopup = QApplication::activePopupWidget() == menu;
    menu->close();
  });
  EXPECT_EQ(texts, QStringList({QString::fromUtf8("一手戻す"), QString::fromUtf8("投了"),
                                QString::fromUtf8("キャンセル")}));
  EXPECT_EQ(at, QPoint(120, 90));
  EXPECT_TRUE(isActivePopup);
  EXPECT_EQ(undos + cancels, 0);
}

TEST_F(PopupTest, TriggeredItemRunsOnceAfterTheMenuHasClosed) {
  // Triggers the action directly while the menu is open; Run's own checks then prove that this
  // also closes the menu.
  Run([](QMenu* menu) { ActionNamed(menu, QString::fromUtf8("キャンセル"))->trigger(); });
  EXPECT_EQ(cancels, 1);
  EXPECT_FALSE(openWhileHandled);
  EXPECT_EQ(undos, 0);
}

TEST_F(PopupTest, KeyboardChoiceRunsTheItem) {
  Run([](QMenu* menu) {
    // Return acts on the highlighted item, so one is made active first. The choice then goes
    // through the menu's own key handling.
    menu->setActiveAction(ActionNamed(menu, QString::fromUtf8("キャンセル")));
    QTest::keyClick(menu, Qt::Key_Return);
  });
  EXPECT_EQ(cancels, 1);
  EXPECT_FALSE(openWhileHandled);
}

TEST_F(PopupTest, ItemWithoutHandlerAndEscapeDoNothing) {
  Run([](QMenu* menu) { ActionNamed(menu, QString::fromUtf8("投了"))->trigger(); });
  // The second Run also shows that the same popup can be opened again after a choice.
  Run([](QMenu* menu) { QTest::keyClick(menu, Qt::Key_Escape); });
  EXPECT_EQ(undos + cancels, 0);
}

// ---- Message boxes

TEST(MessageBox, HookAnswersInsteadOfABox) {
  std::vector<std::string> seen;
  int seenFlags = -1;
  Application->SetMessageBoxHook(
      [&](const std::string& text, const std::string& caption, int flags) {
        seen = {text, caption};
        seenFlags = flags;
        // No is not the default button under these flags, so getting IDNO back shows that the
        // answer is the hook's own.
        return IDNO;
      });
  const int answer =
      Application->MessageBox("歩は成りますか？", "成/不成の選択", MB_YESNO | MB_DEFBUTTON1);
  Application->SetMessageBoxHook(nullptr);
  EXPECT_EQ(answer, IDNO);
  EXPECT_EQ(seen, std::vector<std::string>({"歩は成りますか？", "成/不成の選択"}));
  EXPECT_EQ(seenFlags, MB_YESNO | MB_DEFBUTTON1);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

struct BoxCase {
  const char* name;
  int flags;
  // Works on the open box and must close it; otherwise the Driver does so and the case fails on
  // its leftover count.
  std::function<void(QMessageBox*)> act;
  int answer;
  int buttons;
};

TEST(MessageBox, RealBoxAnswersByButton) {
  // Makes an action that presses one key; `k` is copied because the action runs long after this
  // call has returned.
  auto key = [](Qt::Key k) { return [k](QMessageBox* box) { QTest::keyClick(box, k); }; };
  // Escape and closing depend on the buttons: a Yes/No box has nothing to cancel, so both answer
  // IDNO, while with a Cancel button both answer IDCANCEL. Return takes the default button, which
  // MB_DEFBUTTON2 moves from Yes to No.
  const BoxCase cases[] = {
      {"Enter takes Yes, the default", MB_YESNO | MB_DEFBUTTON1, key(Qt::Key_Return), IDYES, 2},
      {"Escape answers No", MB_YESNO | MB_DEFBUTTON1, key(Qt::Key_Escape), IDNO, 2},
      {"closing answers No", MB_YESNO | MB_DEFBUTTON1, [](QMessageBox* b) { b->close(); }, IDNO, 2},
      {"second default: Enter takes No", MB_YESNO | MB_DEFBUTTON2, key(Qt::Key_Return), IDNO, 2},
      {"clicking No", MB_YESNO, [](QMessageBox* b) { b->button(QMessageBox::No)->click(); }, IDNO,
       2},
      {"OK box", MB_OK, key(Qt::Key_Return), IDOK, 1},
      {"three buttons: Enter takes Yes", MB_YESNOCANCEL, key(Qt::Key_Return), IDYES, 3},
      {"three buttons: clicking No", MB_YESNOCANCEL,
       [](QMessageBox* b) { b->button(QMessageBox::No)->click(); }, IDNO, 3},
      {"three buttons: Escape cancels", MB_YESNOCANCEL, key(Qt::Key_Escape), IDCANCEL, 3},
      {"three buttons: closing cancels", MB_YESNOCANCEL, [](QMessageBox* b) { b->close(); },
       IDCANCEL, 3},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    QString title;
    QString text;
    // Starts as an icon the box must not have, so the later check for NoIcon fails if the box was
    // never seen.
    QMessageBox::Icon icon = QMessageBox::Critical;
    qsizetype buttons = 0;
    Driver driver(ModalWidget, [&](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      if (!box) return;
      title = box->windowTitle();
      text = box->text();
      icon = box->icon();
      buttons = box->buttons().size();
      // Comes last because it closes the box; the properties above have to be read before that.
      c.act(box);
    });
    const int answer = Application->MessageBox("REzo Version 0.10", "REzo for Windows", c.flags);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(title, QString("REzo for Windows"));
    EXPECT_EQ(text, QString("REzo Version 0.10"));
    EXPECT_EQ(icon, QMessageBox::NoIcon);
    EXPECT_EQ(buttons, c.buttons);
    // Needed beside the answer: a box that ignored Escape would be rejected by the cleanup and
    // could still return the expected IDNO.
    EXPECT_EQ(driver.Leftovers(), 0);
  }
}

// ---- File dialogs

class FileDialogTest : public ::testing::Test {
 protected:
  // The switch is static and shared by all file dialogs, so it is set for this suite and put back
  // afterwards. Choose relies on the file-name box of Qt's own widget dialog.
  static void SetUpTestSuite() { TFileDialog::UseToolkitDialogs(true); }
  static void TearDownTestSuite() { TFileDialog::UseToolkitDialogs(false); }

  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // This is the file that the open and overwrite tests count on. It is closed when SetUp
    // returns, and the directory is removed with the fixture.
    QFile file(Path("game.kqv"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("# \r\n0\r\n");
  }

  // Relative names are joined to the temporary directory; a name that is already absolute comes
  // back as it is.
  QString Path(const QString& name) const { return QDir(dir.path()).absoluteFilePath(name); }

  // Runs the dialog; `act` sees it while open. Anything left open is counted in leftovers.
  bool Execute(TFileDialog* dialog, std::function<void(QFileDialog*)> act) {
    Driver driver(ModalWidget, [act](QWidget* w) {
      if (auto* fileDialog = qobject_cast<QFileDialog*>(w)) act(fileDialog);
    });
    const bool chosen = dialog->Execute();
    // Adds up over several dialogs in one test, so a single check at the end covers them all.
    leftovers += driver.Leftovers();
    return chosen;
  }

  // Types `name` into the file-name box and accepts, in the dialog's directory `in`.
  static std::function<void(QFileDialog*)> Choose(const QString& in, const QString& name) {
    // Both strings are captured by value, since the function runs later, inside the dialog's event
    // loop.
    return [in, name](QFileDialog* d) {
      d->setDirectory(in);
      auto* edit = d->findChild<QLineEdit*>("fileNameEdit");
      // On failure this leaves only the lambda; the dialog stays open until the Driver rejects it
      // and counts a leftover.
      ASSERT_NE(edit, nullptr);
      edit->setText(name);
      // QFileDialog makes accept protected, so the call goes through QDialog; being virtual, it
      // still runs the file dialog's own checks.
      static_cast<QDialog*>(d)->accept();  // as the Open button does
    };
  }

  QTemporaryDir dir;
  int leftovers = 0;
};

TEST_F(FileDialogTest, OpenDialogSetsUpQtsWidgetDialog) {
  TOpenDialog open;
  open.SetFilter("QV軽視|*.kqv");
  QStringList filters;
  // These start at values opposite to the expected ones, so the checks cannot pass unless the
  // lambda really saw the dialog.
  QFileDialog::AcceptMode mode = QFileDialog::AcceptSave;
  QFileDialog::FileMode fileMode = QFileDialog::AnyFile;
  bool widgetDialog = false;
  bool editable = false;
  QString suffix = "unset";
  const bool chosen = Execute(&open, [&](QFileDialog* d) {
    filters = d->nameFilters();
    mode = d->acceptMode();
    fileMode = d->fileMode();
    widgetDialog = d->testOption(QFileDialog::DontUseNativeDialog);
    auto* edit = d->findChild<QLineEdit*>("fileNameEdit");
    editable = edit && edit->isVisible() && !edit->isReadOnly();
    suffix = d->defaultSuffix();
    d->reject();
  });
  EXPECT_FALSE(chosen);
  EXPECT_EQ(filters, QStringList(QString::fromUtf8("QV軽視 (*.kqv)")));
  EXPECT_EQ(mode, QFileDialog::AcceptOpen);
  EXPECT_EQ(fileMode, QFileDialog::ExistingFile);
  EXPECT_TRUE(widgetDialog);
  EXPECT_TRUE(editable);
  EXPECT_TRUE(suffix.isEmpty());
  EXPECT_EQ(leftovers, 0);
}

TEST_F(FileDialogTest, FiltersBecomeQtNameFilters) {
  // A filter is split at "|" into pairs of label and patterns, and ";" becomes a space.
  // "Text|*.txt;*.log|All|*" has four parts and gives two filters; "Dangling|*.a|Alone" has three,
  // and the label without patterns is dropped.
  const std::pair<std::string, QStringList> cases[] = {
      {"QV形式|*.kqv", {QString::fromUtf8("QV形式 (*.kqv)")}},
      {"Text|*.txt;*.log|All|*", {"Text (*.txt *.log)", "All (*)"}},
      {"Dangling|*.a|Alone", {"Dangling (*.a)"}},
  };
  for (const auto& [filter, expected] : cases) {
    SCOPED_TRACE(filter);
    TSaveDialog save;
    save.SetFilter(filter);
    QStringList filters;
    Execute(&save, [&](QFileDialog* d) {
      filters = d->nameFilters();
      d->reject();
    });
    EXPECT_EQ(filters, expected);
  }
  EXPECT_EQ(leftovers, 0);
}

TEST_F(FileDialogTest, OpenReturnsTheFullPathOfAnExistingFile) {
  TOpenDialog open;
  open.SetFilter("QV軽視|*.kqv");
  EXPECT_TRUE(Execute(&open, Choose(dir.path(), "game.kqv")));
  EXPECT_EQ(open.FileName(), Path("game.kqv").toStdString());
  EXPECT_EQ(leftovers, 0);
}

TEST_F(FileDialogTest, OpenRefusesAMissingFile) {
  TOpenDialog open;
  open.SetFileName("before.kqv");
  // Qt's warning box blocks inside accept until the cleanup timer rejects it and then the dialog
  // beneath, so Execute returns false.
  EXPECT_FALSE(Execute(&open, Choose(dir.path(), "missing.kqv")));
  EXPECT_EQ(open.FileName(), "before.kqv");
  EXPECT_GE(leftovers, 1);  // the dialog stayed open (behind Qt's "file not found" box)
}

TEST_F(FileDialogTest, SaveTakesANewNameAsTypedWithoutASuffix) {
  TSaveDialog save;
  save.SetFilter("QV形式|*.kqv");
  // The filter alone adds nothing: with no default extension set, "record" stays "record" although
  // "*.kqv" is chosen.
  EXPECT_TRUE(Execute(&save, Choose(dir.path(), "record")));
  EXPECT_EQ(save.FileName(), Path("record").toStdString());
  EXPECT_EQ(leftovers, 0);
}

// Only the file's own name counts: a dot in a folder's name is no extension.
TEST_F(FileDialogTest, SaveAddsTheDefaultExtensionToANameWithoutOne) {
  ASSERT_TRUE(QDir(dir.path()).mkdir("a.b"));
  // The extension is added only when the last part of the path has no dot. "record.txt" keeps its
  // own although the filter is for "*.kqv", and in "a.b/record" the last part is "record", so it
  // becomes "a.b/record.kqv".
  const std::pair<QString, QString> cases[] = {
      {"record", "record.kqv"},
      {"record.txt", "record.txt"},
      {"game.kqv", "game.kqv"},
      {"a.b/record", "a.b/record.kqv"},
  };
  for (const auto& [typed, expected] : cases) {
    SCOPED_TRACE(typed.toStdString());
    TSaveDialog save;
    save.SetFilter("QV形式|*.kqv");
    save.SetDefaultExt("kqv");
    EXPECT_TRUE(Execute(&save, Choose(dir.path(), typed)));
    EXPECT_EQ(save.FileName(), Path(expected).toStdString());
  }
  TOpenDialog open;  // opening names a file that exists, as it is
  open.SetDefaultExt("kqv");
  // The save dialogs above only returned names and wrote nothing, so the file to open is made
  // here. The temporary QFile closes it at the end of the statement.
  ASSERT_TRUE(QFile(Path("record")).open(QIODevice::WriteOnly));
  EXPECT_TRUE(Execute(&open, Choose(dir.path(), "record")));
  EXPECT_EQ(open.FileName(), Path("record").toStdString());
  EXPECT_EQ(leftovers, 0);
}

// The filter the user leaves chosen is shown first the next time, and a bare name takes the
// extension it names.
TEST_F(FileDialogTest, ChosenFilterStaysAndNamesTheExtension) {
  // One dialog object serves both runs, since the choice has to be remembered between them.
  TSaveDialog save;
  save.SetFilter("QV形式|*.kqv|KIF|*.kif;*.kifu|All|*");
  save.SetDefaultExt("kqv");
  QString shown;
  EXPECT_TRUE(Execute(&save, [&](QFileDialog* d) {
    shown = d->selectedNameFilter();
    // Qt's list counts from 0 and FilterIndex from 1, so entry 1 here is reported as 2 below.
    d->selectNameFilter(d->nameFilters().at(1));
    Choose(dir.path(), "record")(d);
  }));
  EXPECT_EQ(shown, "QV形式 (*.kqv)");
  EXPECT_EQ(save.FilterIndex(), 2);
  // The first pattern of the chosen filter, "*.kif", gives the extension and takes precedence over
  // the default "kqv".
  EXPECT_EQ(save.FileName(), Path("record.kif").toStdString());
  EXPECT_TRUE(Execute(&save, [&](QFileDialog* d) {
    shown = d->selectedNameFilter();
    d->selectNameFilter(d->nameFilters().at(2));
    Choose(dir.path(), "other")(d);
  }));
  EXPECT_EQ(shown, "KIF (*.kif *.kifu)");
  EXPECT_EQ(save.FilterIndex(), 3);
  EXPECT_EQ(save.FileName(), Path("other.kqv").toStdString());  // "*" names none
  EXPECT_EQ(leftovers, 0);
}

TEST_F(FileDialogTest, SaveOverAnExistingFileDoesNotAsk) {
  TSaveDialog save;
  // The name is typed as a full path. A question about overwriting would block inside accept and
  // be counted as a leftover, so the zero below shows that none appeared.
  EXPECT_TRUE(Execute(&save, Choose(dir.path(), Path("game.kqv"))));
  EXPECT_EQ(save.FileName(), Path("game.kqv").toStdString());
  EXPECT_EQ(leftovers, 0);
}

TEST_F(FileDialogTest, CancelKeepsTheFileName) {
  for (bool saving : {false, true}) {
    SCOPED_TRACE(saving ? "save" : "open");
    std::unique_ptr<TFileDialog> dialog;
    if (saving) {
      dialog = std::make_unique<TSaveDialog>();
    } else {
      dialog = std::make_unique<TOpenDialog>();
    }
    dialog->SetFileName(Path("game.kqv").toStdString());
    QStringList preselected;
    EXPECT_FALSE(Execute(dialog.get(), [&](QFileDialog* d) {
      // Read before rejecting, to show that the name set beforehand is offered in the dialog as
      // well as kept after cancelling.
      preselected = d->selectedFiles();
      d->reject();
    }));
    EXPECT_EQ(dialog->FileName(), Path("game.kqv").toStdString());
    EXPECT_EQ(preselected, QStringList(Path("game.kqv")));
  }
  EXPECT_EQ(leftovers, 0);
}

}  // namespace
