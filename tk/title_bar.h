#pragma once

// The title bar a fixed-size window draws itself on Wayland. There the compositor (weston,
// GNOME) leaves the decoration to the client, and Qt's own always offers a maximise button; a
// fixed-size window that is maximised keeps its size against the compositor's demand, and the
// compositor ends the program for it. So such a window is frameless and carries this bar: its
// title, a minimise button where the window has one and a close button, nothing more. A press on
// the bar lets the compositor move the window.

#include <QString>
#include <QWidget>

class QLabel;
class QToolButton;

// Whether fixed-size windows carry their own title bar: on the Wayland platform only.
bool OwnTitleBars();

class TitleBar : public QWidget {
 public:
  // Lies across the top of `window`, which keeps its layout below it (the window's top contents
  // margin is the bar's height). The window itself must be frameless.
  explicit TitleBar(QWidget* window);
  ~TitleBar() override;

  void SetTitle(const QString& text);
  void SetButtons(bool minimise, bool close);
  // The window width at which the whole title is shown.
  int WidthForWholeTitle() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void Fit();
  int Chrome() const;  // the bar's width less the title's

  QString title;
  QLabel* label;
  QToolButton* minimise;
  QToolButton* close;
};
