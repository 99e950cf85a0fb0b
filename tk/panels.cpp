#include <QFrame>
#include <QPalette>

#include "tk/controls.h"

namespace {

// A raised one-pixel panel in the button face colour.
QWidget* MakePanel(QWidget* parent) {
  auto* frame = new QFrame(parent);
  frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
  frame->setLineWidth(1);
  frame->setBackgroundRole(QPalette::Button);
  frame->setAutoFillBackground(true);
  frame->show();
  return frame;
}

// A lowered one-pixel box that leaves its inside unpainted and lets clicks through.
QWidget* MakeBevel(QWidget* parent) {
  auto* frame = new QFrame(parent);
  frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  frame->setLineWidth(1);
  frame->setAttribute(Qt::WA_TransparentForMouseEvents);
  frame->show();
  return frame;
}

// The frame's line is one designed pixel: in a zoomed window, as many of the window's pixels as
// the canvas draws a pen line with.
void FitLine(QWidget* widget) {
  if (auto* frame = qobject_cast<QFrame*>(widget)) {
    frame->setLineWidth(DeviceLineWidth(ZoomOf(widget)));
  }
}

}  // namespace

// The widgets belong to their parent widget, which deletes them; the wrappers never do, so a
// wrapper may outlive its widget when the form tears down.
TPanel::TPanel(TWinParent* parent) : TWinParent(MakePanel(parent->ClientWidget())) {}

TPanel::~TPanel() = default;

void TPanel::SetBounds(int left, int top, int width, int height) {
  TControl::SetBounds(left, top, width, height);
  FitLine(Widget());
}

TBevel::TBevel(TWinParent* parent) : TControl(MakeBevel(parent->ClientWidget())) {}

TBevel::~TBevel() = default;

void TBevel::SetBounds(int left, int top, int width, int height) {
  TControl::SetBounds(left, top, width, height);
  FitLine(Widget());
}
