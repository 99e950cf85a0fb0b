#pragma once

// The widget behind TListView: rows of one line and one height, drawn as the style draws the
// items of its list views, each row's text asked for only while the row is being drawn. It keeps
// no row of its own, only their number, the current row and the first row shown, so a list of
// millions of rows costs what a list of ten does; a change repaints only the rows whose look
// changed, and the list scrolls only when the current row would leave it.

#include <QAbstractScrollArea>
#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QString>
#include <QStyleOptionViewItem>
#include <functional>

class RowList : public QAbstractScrollArea {
 public:
  explicit RowList(QWidget* parent);

  std::function<QString(int row)> RowText;
  // The user made a row current: a click, a key, or the popup menu asked for on a row.
  std::function<void(int row)> OnChosen;
  // The popup menu was asked for, at this point of the screen.
  std::function<void(QPoint global)> OnMenu;

  int Count() const { return count; }
  // The number of rows, all of them new.
  void Reset(int rows);
  // Adds rows at the end or removes them from it; a current row removed gives way to the last.
  void Resize(int rows);
  // Rows first..last have new texts.
  void Changed(int first, int last);
  int Current() const { return current; }
  // Makes a row current (-1 for none) and scrolls it into view; reports nothing.
  void SetCurrent(int row);
  // The height of every row, as the style measures the first row's text.
  int RowHeight() const;
  // The first row shown at the top.
  int TopRow() const;
  // The row drawn at `y` of the viewport, or -1.
  int RowAt(int y) const;
  // Where `row` is drawn, in the viewport's pixels.
  QRect RowRect(int row) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void changeEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  QStyleOptionViewItem ViewOption() const;
  QString Text(int row) const;
  void DrawRow(QPainter* painter, const QStyleOptionViewItem& option, const QRect& textArea) const;
  const QStaticText& Laid(const QString& text, const QFont& font) const;
  int FullRows() const;
  bool Remeasure();  // true when the rows' height changed
  void UpdateScrollBar();
  void ScrollTo(int row);
  void UpdateRows(int first, int last);
  void Choose(int row);
  void TellCurrent() const;

  int count = 0;
  int current = -1;
  mutable int rowHeight = 0;  // 0 until measured
  mutable QHash<QString, QStaticText> laid;
  mutable QFont laidFont;
};
