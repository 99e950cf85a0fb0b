#include "tk/controls.h"

#include <QAction>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "tk/forms.h"
#include "tk/menus.h"

namespace {

constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kGreen = 0xFF00FF00;
constexpr TColor kRedColor = 0x0000FF;
constexpr TColor kGreenColor = 0x00FF00;

// A bare parent widget, for controls whose wrappers go before or after it.
class TestParent : public TWinParent {
 public:
  TestParent() : TWinParent(new QWidget) { Widget()->resize(200, 100); }
  ~TestParent() override { delete Widget(); }
  QWidget* ClientWidget() const override { return Widget(); }
};

class FormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form = std::make_unique<TForm>();
    form->SetClientSize(200, 120);
    box = form->Make<TPaintBox>(form.get());
    box->SetBounds(10, 20, 40, 30);
    box->OnPaint = [this](TObject*) { ++paints; };
  }
  void ShowForm() {
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Window()));
    QTest::qWait(20);
  }

  std::unique_ptr<TForm> form;
  TPaintBox* box = nullptr;
  int paints = 0;
};

// Counts the events of one type a widget receives.
class EventCounter : public QObject {
 public:
  explicit EventCounter(QEvent::Type type) : type(type) {}
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == type) ++count;
    return false;
  }

 private:
  const QEvent::Type type;
};

// The keys pressed that reach a widget.
class KeyRecorder : public QObject {
 public:
  std::vector<int> keys;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) keys.push_back(static_cast<QKeyEvent*>(event)->key());
    return false;
  }
};

TEST_F(FormTest, CanvasDrawingShowsOnScreenAtOnceWithoutRunningOnPaint) {
  ShowForm();
  EventCounter counter(QEvent::Paint);
  box->Widget()->installEventFilter(&counter);
  const int before = paints;
  box->Canvas()->Brush()->SetColor(kRedColor);
  box->Canvas()->FillRect(Rect(0, 0, 40, 30));
  QTest::qWait(20);
  EXPECT_GT(counter.count, 0);  // the drawing asked for a repaint by itself
  EXPECT_EQ(paints, before);    // which showed the picture without redrawing it
  const QImage shot = form->Window()->grab().toImage();
  const QPoint origin = form->ClientWidget()->mapTo(form->Window(), QPoint(10, 20));
  EXPECT_EQ(shot.pixel(origin), kRed);
  EXPECT_EQ(shot.pixel(origin + QPoint(39, 29)), kRed);
  EXPECT_NE(shot.pixel(origin + QPoint(40, 29)), kRed);
  EXPECT_NE(shot.pixel(origin + QPoint(39, 30)), kRed);
}

TEST_F(FormTest, PaintRunsOnPaintThenShowsThePicture) {
  box->OnPaint = [this](TObject* sender) {
    EXPECT_EQ(sender, box);
    ++paints;
    box->Canvas()->Brush()->SetColor(kGreenColor);
    box->Canvas()->FillRect(Rect(0, 0, 20, 30));
  };
  ShowForm();
  const QImage shot = box->Widget()->grab().toImage();
  EXPECT_EQ(shot.pixel(0, 0), kGreen);
  EXPECT_EQ(shot.pixel(19, 29), kGreen);
  EXPECT_NE(shot.pixel(20, 29), kGreen);
}

TEST_F(FormTest, DrawingInsideOnPaintDoesNotRepaintForEver) {
  box->OnPaint = [this](TObject*) {
    ++paints;
    box->Canvas()->FillRect(Rect(0, 0, 40, 30));
  };
  ShowForm();
  QTest::qWait(50);
  const int settled = paints;
  QTest::qWait(100);
  EXPECT_GE(settled, 1);
  EXPECT_EQ(paints, settled);
}

TEST_F(FormTest, PictureSurvivesARepaintWithoutPaintHandler) {
  box->OnPaint = nullptr;
  box->Canvas()->Brush()->SetColor(kRedColor);
  box->Canvas()->Rectangle(0, 0, 40, 30);
  ShowForm();
  box->Widget()->repaint();
  const QImage shot = box->Widget()->grab().toImage();
  EXPECT_EQ(shot.pixel(0, 0), 0xFF000000u);
  EXPECT_EQ(shot.pixel(5, 5), kRed);
}

struct Press {
  TObject* sender = nullptr;
  TMouseButton button = mbLeft;
  TShiftState shift = 0;
  int x = -1, y = -1;
};

TEST_F(FormTest, MouseDownReportsButtonShiftAndBoxPixels) {
  struct Case {
    const char* name;
    Qt::MouseButton qt;
    Qt::KeyboardModifiers keys;
    QPoint at;
    TMouseButton button;
    TShiftState shift;
  } const cases[] = {
      {"left", Qt::LeftButton, Qt::NoModifier, {5, 7}, mbLeft, ssLeft},
      {"right, shift", Qt::RightButton, Qt::ShiftModifier, {39, 29}, mbRight, ssRight | ssShift},
      {"middle, ctrl", Qt::MiddleButton, Qt::ControlModifier, {0, 28}, mbMiddle, ssMiddle | ssCtrl},
      {"left with alt", Qt::LeftButton, Qt::AltModifier, {20, 3}, mbLeft, ssLeft | ssAlt},
  };
  ShowForm();
  std::vector<Press> presses;
  box->OnMouseDown = [&presses](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    presses.push_back({s, b, sh, x, y});
  };
  for (const Case& c : cases) {
    presses.clear();
    QTest::mousePress(box->Widget(), c.qt, c.keys, c.at);
    QTest::mouseRelease(box->Widget(), c.qt, c.keys, c.at);
    ASSERT_EQ(presses.size(), 1u) << c.name;
    EXPECT_EQ(presses[0].sender, box) << c.name;
    EXPECT_EQ(presses[0].button, c.button) << c.name;
    EXPECT_EQ(presses[0].shift, c.shift) << c.name;
    EXPECT_EQ(presses[0].x, c.at.x()) << c.name;
    EXPECT_EQ(presses[0].y, c.at.y()) << c.name;
  }
}

// Keys reach a tab stop by their virtual-key codes; one its handler leaves goes on to the parent.
TEST_F(FormTest, KeyDownReportsVirtualKeysAndPassesOnTheUnused) {
  struct Case {
    const char* name;
    Qt::Key qt;
    Qt::KeyboardModifiers keys;
    int key;
    TShiftState shift;
  } const cases[] = {
      {"return", Qt::Key_Return, Qt::NoModifier, VK_RETURN, 0},
      {"keypad enter", Qt::Key_Enter, Qt::KeypadModifier, VK_RETURN, 0},
      {"space", Qt::Key_Space, Qt::NoModifier, VK_SPACE, 0},
      {"escape", Qt::Key_Escape, Qt::NoModifier, VK_ESCAPE, 0},
      {"left, shift", Qt::Key_Left, Qt::ShiftModifier, VK_LEFT, ssShift},
      {"down, ctrl", Qt::Key_Down, Qt::ControlModifier, VK_DOWN, ssCtrl},
      {"digit", Qt::Key_7, Qt::NoModifier, '7', 0},
      {"keypad digit", Qt::Key_3, Qt::KeypadModifier, '3', 0},
      {"letter", Qt::Key_G, Qt::NoModifier, 'G', 0},
  };
  ShowForm();
  box->SetTabStop(true);
  std::vector<std::pair<int, TShiftState>> seen;
  box->OnKeyDown = [&seen](TObject*, int& key, TShiftState shift) {
    seen.push_back({key, shift});
    if (key != 'G') key = 0;
  };
  KeyRecorder parentKeys;
  form->ClientWidget()->installEventFilter(&parentKeys);
  for (const Case& c : cases) {
    seen.clear();
    QTest::keyClick(box->Widget(), c.qt, c.keys);
    ASSERT_EQ(seen.size(), 1u) << c.name;
    EXPECT_EQ(seen[0].first, c.key) << c.name;
    EXPECT_EQ(seen[0].second, c.shift) << c.name;
  }
  // The letter, and the modifier keys pressed with the others.
  EXPECT_EQ(parentKeys.keys, (std::vector<int>{Qt::Key_Shift, Qt::Key_Control, Qt::Key_G}));
}

// A box told when the focus comes and goes inside its window, and whether by Tab.
TEST_F(FormTest, FocusEventsSayWhetherTheyCameByTab) {
  TPaintBox* other = form->Make<TPaintBox>(form.get());
  other->SetBounds(60, 20, 40, 30);
  box->SetTabStop(true);
  other->SetTabStop(true);
  SetTabOrder({box, other});
  std::vector<std::string> seen;
  box->OnEnter = [&seen](TObject*, bool byKey) {
    seen.push_back(byKey ? "enter by key" : "enter");
  };
  box->OnExit = [&seen](TObject*, bool) { seen.push_back("exit"); };
  ShowForm();
  form->Window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form->Window()));
  other->SetFocus();
  QTest::mouseClick(box->Widget(), Qt::LeftButton);
  EXPECT_TRUE(box->Focused());
  QTest::keyClick(box->Widget(), Qt::Key_Tab);
  EXPECT_FALSE(box->Focused());
  EXPECT_TRUE(other->Focused());
  QTest::keyClick(other->Widget(), Qt::Key_Tab);
  // The box had the focus first, as the window's first tab stop.
  EXPECT_EQ(seen, (std::vector<std::string>{"exit", "enter", "exit", "enter by key"}));
}

TEST_F(FormTest, RightClickOpensPopupAfterMouseDownAtTheMouse) {
  TPopupMenu popup;
  popup.Items()->Add(std::make_unique<TMenuItem>("中断(&C)"));
  box->SetPopupMenu(&popup);
  ShowForm();
  std::vector<std::string> events;
  QPoint openedAt;
  box->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) {
    events.push_back("down");
  };
  QTimer::singleShot(0, [&] {
    if (QMenu* open = popup.OpenMenu()) {
      events.push_back("menu");
      openedAt = open->pos();
      open->close();
    }
  });
  QTest::mousePress(box->Widget(), Qt::RightButton, Qt::NoModifier, QPoint(12, 9));
  ASSERT_EQ(events, (std::vector<std::string>{"down", "menu"}));
  EXPECT_EQ(openedAt, box->Widget()->mapToGlobal(QPoint(12, 9)));
}

TEST_F(FormTest, LeftClickOpensNoPopup) {
  TPopupMenu popup;
  popup.Items()->Add(std::make_unique<TMenuItem>("中断(&C)"));
  box->SetPopupMenu(&popup);
  ShowForm();
  bool opened = false;
  QTimer::singleShot(0, [&] {
    if (QMenu* open = popup.OpenMenu()) {
      opened = true;
      open->close();
    }
  });
  QTest::mousePress(box->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(12, 9));
  QTest::qWait(10);
  EXPECT_FALSE(opened);
}

TEST_F(FormTest, LabelShowsCaptionInItsFont) {
  TLabel* label = form->Make<TLabel>(form.get());
  label->SetBounds(60, 10, 120, 30);
  label->SetCaption("対局モード");
  label->Font()->SetName("ＭＳ Ｐゴシック");
  label->Font()->SetHeight(-19);
  label->Font()->SetColor(kRedColor);
  label->FontChanged();
  ShowForm();
  auto* qlabel = static_cast<QLabel*>(label->Widget());
  EXPECT_EQ(label->Caption(), "対局モード");
  EXPECT_EQ(qlabel->text(), QString::fromUtf8("対局モード"));
  EXPECT_EQ(qlabel->font().pixelSize(), 19);
  const QImage shot = qlabel->grab().toImage();
  int red = 0;
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) red += shot.pixel(x, y) == kRed;
  }
  EXPECT_GT(red, 20);
}

// A label grows to its caption from its left and top edges, never below its designed size, as
// the turn label must from move 100 on.
TEST_F(FormTest, LabelGrowsToItsCaption) {
  struct Row {
    const char* caption;
    int height;  // font height, negative: pixels
    int width;   // designed size
    int boxHeight;
  };
  const Row rows[] = {
      {"後手:100手目", -16, 89, 16},
      {"先手:1000手目", -16, 89, 16},
      {"対局モード", -19, 86, 19},
      {"1", -16, 89, 16},
  };
  ShowForm();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.caption);
    TLabel* label = form->Make<TLabel>(form.get());
    label->SetBounds(16, 84, row.width, row.boxHeight);
    label->Font()->SetName("ＭＳ Ｐゴシック");
    label->Font()->SetHeight(row.height);
    label->FontChanged();
    label->SetCaption(row.caption);
    auto* qlabel = static_cast<QLabel*>(label->Widget());
    const QFontMetrics metrics(qlabel->font());
    const QRect text = metrics.boundingRect(QString::fromUtf8(row.caption));
    EXPECT_EQ(label->Left(), 16);
    EXPECT_EQ(label->Top(), 84);
    EXPECT_GE(label->Width(), std::max(row.width, text.width()));
    EXPECT_GE(label->Height(), std::max(row.boxHeight, metrics.height()));
    EXPECT_LE(label->Width(), std::max(row.width, text.width() + 4));  // no more than it needs
  }
}

// A label and the status bar's text measure a text once where QLabel lays it out three times;
// the sizes must be QLabel's own, for every text, font and alignment they are given.
TEST_F(FormTest, LabelsMeasureTheirTextAsQLabelDoes) {
  TLabel* label = form->Make<TLabel>(form.get());
  TStatusBar* bar = form->Make<TStatusBar>(form.get());
  label->SetBounds(16, 84, 89, 16);
  label->Font()->SetName("ＭＳ Ｐゴシック");
  label->FontChanged();
  bar->SetBounds(0, 96, 200, 24);
  ShowForm();
  auto* status = static_cast<QStatusBar*>(bar->Widget())->findChild<QLabel*>();
  ASSERT_NE(status, nullptr);
  // Each text in three fonts, then texts going back and forth (as the side to move does)
  // across a change of font and of margin.
  struct Step {
    const char* text;
    int pixels;
    int margin;
  };
  std::vector<Step> steps;
  for (const char* text : {"1", "先手:1手目", "後手:100手目", "▲７六歩 ☗&△", "二行の\n文字列",
                           "ＭＳ Ｐゴシックで長い長い長い長い長い長い長い長い長い文字列です"}) {
    for (const int pixels : {16, 19, 12}) steps.push_back({text, pixels, 0});
  }
  for (const Step& step : std::vector<Step>{{"先手番です", 16, 0},
                                            {"後手番です", 16, 0},
                                            {"先手番です", 16, 0},
                                            {"後手番です", 19, 0},
                                            {"先手番です", 19, 0},
                                            {"後手番です", 19, 3},
                                            {"先手番です", 19, 3}}) {
    steps.push_back(step);
  }
  for (QLabel* ours : {static_cast<QLabel*>(label->Widget()), status}) {
    const int margin = ours->margin();
    for (const Step& step : steps) {
      SCOPED_TRACE(std::string(step.text) + " at " + std::to_string(step.pixels) + " px");
      ours->setText(QString::fromUtf8(step.text));
      QFont font = ours->font();
      font.setPixelSize(step.pixels);
      ours->setFont(font);
      ours->setMargin(margin + step.margin);
      QLabel plain;
      plain.setTextFormat(Qt::PlainText);
      plain.setFont(ours->font());
      plain.setAlignment(ours->alignment());
      plain.setMargin(ours->margin());
      plain.setIndent(ours->indent());
      plain.setText(ours->text());
      EXPECT_EQ(ours->sizeHint(), plain.sizeHint());
      EXPECT_EQ(ours->minimumSizeHint(), plain.minimumSizeHint());
    }
    ours->setMargin(margin);
  }
}

// What a handler throws must not pass into Qt: it is shown, and the loop goes on.
TEST_F(FormTest, HandlerExceptionsAreShownAndTheLoopGoesOn) {
  std::vector<std::string> shown;
  Application->SetMessageBoxHook([&shown](const std::string& text, const std::string&, int) {
    shown.push_back(text);
    return IDOK;
  });
  box->OnMouseDown = [](TObject*, TMouseButton, TShiftState, int, int) {
    throw std::runtime_error("盤の外");
  };
  auto* menu = form->Make<TMainMenu>();
  TMenuItem* item = menu->Items()->Add(std::make_unique<TMenuItem>("壊れた項目"));
  item->OnClick = [](TObject*) { throw Exception("項目が壊れました"); };
  form->SetMenu(menu);
  ShowForm();
  EXPECT_NO_THROW(QTest::mouseClick(box->Widget(), Qt::LeftButton));
  QAction* action = form->Window()->menuBar()->actions().value(0);
  ASSERT_NE(action, nullptr);
  EXPECT_NO_THROW(action->trigger());
  box->OnMouseDown = [](TObject*, TMouseButton, TShiftState, int, int) { throw std::bad_alloc(); };
  EXPECT_NO_THROW(QTest::mouseClick(box->Widget(), Qt::LeftButton));
  Application->SetMessageBoxHook(nullptr);
  EXPECT_EQ(shown, (std::vector<std::string>{"盤の外", "項目が壊れました", "std::bad_alloc"}));
}

TEST_F(FormTest, StatusBarShowsPermanentSimpleText) {
  TStatusBar* bar = form->Make<TStatusBar>(form.get());
  bar->SetBounds(0, 96, 200, 24);
  bar->SetSizeGrip(false);
  ShowForm();
  bar->SetSimpleText("後手番です");
  bar->SetSimpleText("先手番です");
  EXPECT_EQ(bar->SimpleText(), "先手番です");
  auto* qbar = static_cast<QStatusBar*>(bar->Widget());
  EXPECT_FALSE(qbar->isSizeGripEnabled());
  EXPECT_FALSE(bar->SizeGrip());
  QTest::qWait(50);
  const QList<QLabel*> labels = qbar->findChildren<QLabel*>();
  ASSERT_EQ(labels.size(), 1);
  EXPECT_TRUE(labels[0]->isVisible());
  EXPECT_EQ(labels[0]->text(), QString::fromUtf8("先手番です"));
  EXPECT_TRUE(qbar->currentMessage().isEmpty());
}

// The status text is laid out apart from the bar, so that a text of the same size relays
// nothing out; the bar must still look as a bar holding a plain label does, text after text.
TEST_F(FormTest, StatusBarLooksAsWithAPlainLabel) {
  TStatusBar* bar = form->Make<TStatusBar>(form.get());
  bar->SetBounds(0, 96, 200, 24);
  QStatusBar plain(form->ClientWidget());
  auto* text = new QLabel(&plain);
  text->setTextFormat(Qt::PlainText);
  plain.addWidget(text, 1);
  plain.setSizeGripEnabled(true);
  plain.setGeometry(0, 60, 200, 24);
  plain.show();
  ShowForm();
  auto* ours = static_cast<QStatusBar*>(bar->Widget());
  for (const char* shown :
       {"先手番です", "後手番です", "ＭＳ Ｐゴシックで長い長い長い長い長い長い文字列です",
        "二行の\n文字列", "", "後手番です", "先手番です"}) {
    SCOPED_TRACE(shown);
    bar->SetSimpleText(shown);
    text->setText(QString::fromUtf8(shown));
    QTest::qWait(20);
    const QLabel* label = ours->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(QRect(label->mapTo(ours, QPoint()), label->size()),
              QRect(text->mapTo(&plain, QPoint()), text->size()));
    EXPECT_EQ(ours->grab().toImage(), plain.grab().toImage());
  }
}

// The two sides' messages are the same size: a move lays the bar out anew only for a text whose
// size differs.
TEST_F(FormTest, StatusTextOfTheSameSizeRelaysNothingOut) {
  TStatusBar* bar = form->Make<TStatusBar>(form.get());
  bar->SetBounds(0, 96, 200, 24);
  ShowForm();
  bar->SetSimpleText("先手番です");
  QTest::qWait(20);
  EventCounter requests(QEvent::LayoutRequest);
  bar->Widget()->installEventFilter(&requests);
  // On a loaded machine the show's own layout can still be on its way; count only once it is.
  for (int i = 0; i < 50; ++i) {
    requests.count = 0;
    QTest::qWait(20);
    if (requests.count == 0) break;
  }
  const struct {
    const char* text;
    bool relaid;
  } steps[] = {{"後手番です", false},
               {"先手番です", false},
               {"先手番です。対局を始めます", true},
               {"後手番です", true}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.text);
    requests.count = 0;
    bar->SetSimpleText(step.text);
    QTest::qWait(20);
    EXPECT_EQ(requests.count > 0, step.relaid);
  }
}

TEST_F(FormTest, BoundsAreInParentClientPixels) {
  EXPECT_EQ(box->Left(), 10);
  EXPECT_EQ(box->Top(), 20);
  EXPECT_EQ(box->Width(), 40);
  EXPECT_EQ(box->Height(), 30);
  EXPECT_EQ(box->Widget()->parentWidget(), form->ClientWidget());
}

TEST(LifetimeTest, ControlsOutlivingTheirWidgetsAreHarmless) {
  auto parent = std::make_unique<TestParent>();
  TPaintBox box(parent.get());
  TLabel label(parent.get());
  TStatusBar bar(parent.get());
  parent.reset();
  EXPECT_EQ(box.Widget(), nullptr);
  EXPECT_EQ(label.Widget(), nullptr);
  box.Canvas()->FillRect(Rect(0, 0, 10, 10));
  label.SetCaption("x");
  bar.SetSimpleText("x");
  EXPECT_EQ(label.Caption(), "");
  EXPECT_EQ(bar.SimpleText(), "");
  EXPECT_EQ(box.Width(), 0);
}

TEST(LifetimeTest, WidgetOutlivingItsPaintBoxCallsNoHandler) {
  TestParent parent;
  int calls = 0;
  auto box = std::make_unique<TPaintBox>(&parent);
  box->SetBounds(0, 0, 20, 20);
  box->OnPaint = [&calls](TObject*) { ++calls; };
  box->OnMouseDown = [&calls](TObject*, TMouseButton, TShiftState, int, int) { ++calls; };
  QWidget* widget = box->Widget();
  box.reset();
  widget->grab();
  QTest::mouseClick(widget, Qt::LeftButton);
  EXPECT_EQ(calls, 0);
}

TEST(LifetimeTest, FormTakesItsComponentsDown) {
  auto form = std::make_unique<TForm>();
  TPaintBox* box = form->Make<TPaintBox>(form.get());
  form->Make<TLabel>(form.get())->SetCaption("REzo");
  form->Make<TStatusBar>(form.get())->SetSimpleText("x");
  box->OnPaint = [box](TObject*) { box->Canvas()->FillRect(Rect(0, 0, 5, 5)); };
  form->Show();
  QTest::qWait(10);
  const QPointer<QWidget> widget = box->Widget();
  form.reset();  // the window goes first, then the wrappers
  EXPECT_TRUE(widget.isNull());
}

}  // namespace
