#pragma once

// Window half of the toolkit layer: the controls a form is built from. Each wraps one Qt
// widget, owned by its parent widget (the form or a panel), and offers only what the window
// code uses. Positions and sizes are in pixels relative to the parent's client area.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QPointer>

#include "graphics.h"

class QWidget;
class QFont;
class QImage;
class TPopupMenu;

// Anything that can send an event.
class TObject {
 public:
  virtual ~TObject() = default;
};

enum TAlign : std::uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle };
enum TShiftStateFlag : std::uint8_t {
  ssShift = 1,
  ssAlt = 2,
  ssCtrl = 4,
  ssLeft = 8,
  ssRight = 16,
  ssMiddle = 32,
};
using TShiftState = std::uint8_t;

using TNotifyEvent = std::function<void(TObject* sender)>;
using TMouseEvent =
    std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;

// The keys a box answers, by their virtual-key codes; a digit or letter key is its character
// ('0'..'9', 'A'..'Z'), the keypad's digits included.
constexpr int VK_RETURN = 0x0D;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
// A handler that uses the key sets it to 0; any other key goes on to the box's parent.
using TKeyEvent = std::function<void(TObject* sender, int& key, TShiftState shift)>;
// The focus came or went; `byKey` says it came by Tab or Shift+Tab.
using TFocusEvent = std::function<void(TObject* sender, bool byKey)>;

class TWinParent;

// Gives `widget` a font for its text made from `font`, a font as the canvas draws it: at device
// pixel ratio 1 that very font, unsmoothed; above 1 the same font smoothed as the desktop's own
// text is. The widget follows when it moves to a screen of another ratio.
void SetWidgetFont(QWidget* widget, const QFont& font);

// A form may be zoomed (TForm::SetZoom): its controls keep their bounds and fonts in the
// designed pixels, and on screen each is that many times larger, its text set that many times
// larger and its paint boxes drawn at that many times the screen's device pixel ratio, so the
// whole window is drawn as the designed one is on a screen of that ratio. 1 (no zoom) for a
// widget without a zoomed window.
double ZoomOf(const QWidget* widget);
// Sets the zoom of the top-level `window` (TForm::SetZoom, which places its controls again).
void SetZoomOf(QWidget* window, double zoom);
// Fits the fonts given through SetWidgetFont to `root` and the widgets inside it to the zoom
// they are shown at now.
void RefitWidgetFonts(QWidget* root);

// A control placed on a parent. Its widget is owned by the parent widget and may be destroyed
// with it before the control is; Widget() is null from then on. Bounds are in designed pixels,
// whatever the zoom of the window; Rezoom places the control again at its window's zoom now.
class TControl : public TObject {
 public:
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;

  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  virtual void SetBounds(int left, int top, int width, int height);
  bool Visible() const;
  void SetVisible(bool on);
  bool Enabled() const;
  void SetEnabled(bool on);
  TAlign Align() const { return align; }
  void SetAlign(TAlign a) { align = a; }
  QWidget* Widget() const;
  void Rezoom();

 protected:
  explicit TControl(QWidget* widget);

 private:
  double Zoom() const;

  QPointer<QWidget> widget;
  TAlign align = alNone;
  bool placed = false;  // the bounds below were given
  int designedLeft = 0, designedTop = 0, designedWidth = 0, designedHeight = 0;
};

// Tab goes from each control to the next of `order`, Shift+Tab the other way. Tab goes round
// a window's tab stops, so from the last it goes on to the first where they are the only ones.
void SetTabOrder(const std::vector<TControl*>& order);

// Something controls can be placed on: a form or a panel.
class TWinParent : public TControl {
 public:
  // Where child widgets go (the client area).
  virtual QWidget* ClientWidget() const = 0;

 protected:
  using TControl::TControl;
};

// A box that is drawn on through its canvas at any time; what is drawn shows at once. The
// picture is kept in a backing image, so a repaint of the box shows the last drawing even when
// no paint handler redraws it. OnPaint runs whenever the box needs painting, before it shows its
// picture, except for the paint that drawing on the canvas asks for, which only shows it.
// OnMouseDown reports any button with X and Y in the box's own pixels; a right click then opens the
// box's popup menu, when it has one, at the mouse position. On a screen with a device pixel ratio
// other than 1 the picture holds the screen's device pixels (the canvas draws logical calls into
// them, and a box moved to another screen is drawn at the new ratio when it next paints), while
// X and Y stay logical: the pixel whose device span holds the mouse. In a zoomed window the
// canvas's ratio is the screen's times the zoom, and X and Y stay in designed pixels.
// A box that is a tab stop takes the keyboard focus by Tab and by a click, and then gets the
// keys in OnKeyDown; Focused means the box is its window's focus, also while another window is
// active, so OnEnter and OnExit report only the moves of the focus inside the window.
class TPaintBox : public TControl {
 public:
  explicit TPaintBox(TWinParent* parent);
  ~TPaintBox() override;

  TCanvas* Canvas();
  TPopupMenu* PopupMenu() const { return popupMenu; }
  void SetPopupMenu(TPopupMenu* menu) { popupMenu = menu; }
  bool TabStop() const;
  void SetTabStop(bool on);
  bool Focused() const;
  void SetFocus();
  TNotifyEvent OnPaint;
  TMouseEvent OnMouseDown;
  TKeyEvent OnKeyDown;
  TFocusEvent OnEnter;
  TFocusEvent OnExit;

 private:
  class BoxWidget;
  BoxWidget* box;
  TPopupMenu* popupMenu = nullptr;
};

// A text label: a caption in a font. It grows to show its whole caption, keeping its left and top
// edges; it never shrinks below the size SetBounds gave it.
class TLabel : public TControl {
 public:
  explicit TLabel(TWinParent* parent);
  ~TLabel() override;

  void SetBounds(int left, int top, int width, int height) override;
  std::string Caption() const;
  void SetCaption(const std::string& text);  // UTF-8
  TFont* Font() { return &font; }
  // Call after changing Font() so the label shows it.
  void FontChanged();

 private:
  void FitCaption();

  TFont font;
  int placedWidth = 0;  // the size SetBounds gave it, in the window's pixels
  int placedHeight = 0;
};

// The status bar along the bottom of a form. In simple mode it shows one text. The bar shows a new
// text when the events of the moment have been handled, so a text that is set and replaced within
// one event (a click clears it, the redraw it causes sets it again) lays out nothing in between.
class TStatusBar : public TControl {
 public:
  explicit TStatusBar(TWinParent* parent);
  ~TStatusBar() override;

  std::string SimpleText() const;
  void SetSimpleText(const std::string& text);  // UTF-8
  bool SimplePanel() const { return simplePanel; }
  void SetSimplePanel(bool on) { simplePanel = on; }
  bool SizeGrip() const;
  void SetSizeGrip(bool on);

 private:
  struct Shown;

  bool simplePanel = true;
  std::shared_ptr<Shown> shown;  // shared with the queued call that shows the text
};

// A raised panel without a caption; controls can be placed on it. Its edge, as a bevel's, is one
// designed pixel wide at any zoom.
class TPanel : public TWinParent {
 public:
  explicit TPanel(TWinParent* parent);
  ~TPanel() override;
  void SetBounds(int left, int top, int width, int height) override;
  QWidget* ClientWidget() const override { return Widget(); }
};

// A lowered frame drawn around other controls.
class TBevel : public TControl {
 public:
  explicit TBevel(TWinParent* parent);
  ~TBevel() override;
  void SetBounds(int left, int top, int width, int height) override;
};
