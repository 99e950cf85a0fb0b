#include "tk/row_list.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

#include "tk/row_list_access.h"

RowList::RowList(QWidget* parent) : QAbstractScrollArea(parent) {
  InstallRowListAccess();
  setFocusPolicy(Qt::StrongFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  verticalScrollBar()->setSingleStep(1);
  viewport()->setBackgroundRole(QPalette::Base);
}

void RowList::Reset(int rows) {
  count = std::max(0, rows);
  current = -1;
  Remeasure();  // the first row may say something else now
  UpdateScrollBar();
  viewport()->update();
  RowListRowsChanged(this, 0, count - 1);
}

void RowList::Resize(int rows) {
  rows = std::max(0, rows);
  if (rows == count) return;
  const int first = std::min(rows, count);
  const int last = std::max(rows, count) - 1;
  count = rows;
  if (count == 0) rowHeight = 0;
  UpdateScrollBar();
  UpdateRows(first, last);
  if (current >= count) {
    current = count - 1;
    UpdateRows(current, current);
    TellCurrent();
  }
  RowListRowsChanged(this, first, last);
}

void RowList::Changed(int first, int last) {
  first = std::max(first, 0);
  last = std::min(last, count - 1);
  if (first > last) return;
  if (first == 0 && Remeasure()) {
    UpdateScrollBar();
    viewport()->update();
  }
  UpdateRows(first, last);
  RowListRowsChanged(this, first, last);
}

void RowList::SetCurrent(int row) {
  if (row < 0 || row >= count) row = -1;
  if (row != current) {
    UpdateRows(current, current);
    current = row;
    UpdateRows(current, current);
    TellCurrent();
  }
  ScrollTo(row);
}

// The style's size of an item that shows the first row's text, as an item view measures its
// rows when they are all of one size.
int RowList::RowHeight() const {
  if (rowHeight > 0) return rowHeight;
  if (count == 0) return std::max(1, fontMetrics().height());
  QStyleOptionViewItem option = ViewOption();
  option.text = Text(0);
  option.features |= QStyleOptionViewItem::HasDisplay;
  rowHeight = std::max(
      1, style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).height());
  return rowHeight;
}

bool RowList::Remeasure() {
  const int before = rowHeight;
  rowHeight = 0;
  return RowHeight() != before;
}

int RowList::TopRow() const { return verticalScrollBar()->value(); }

int RowList::RowAt(int y) const {
  if (y < 0) return -1;
  const int row = TopRow() + y / RowHeight();
  return row < count ? row : -1;
}

QRect RowList::RowRect(int row) const {
  const int height = RowHeight();
  return {0, (row - TopRow()) * height, viewport()->width(), height};
}

// The option an item view gives its delegate, for a row of no text yet.
QStyleOptionViewItem RowList::ViewOption() const {
  QStyleOptionViewItem option;
  option.initFrom(this);
  option.state &= ~(QStyle::State_MouseOver | QStyle::State_HasFocus);
  if (!hasFocus()) option.state &= ~QStyle::State_Active;
  option.font = font();
  option.fontMetrics = QFontMetrics(option.font);
  const int icon = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
  option.decorationSize = QSize(icon, icon);
  option.decorationPosition = QStyleOptionViewItem::Left;
  option.decorationAlignment = Qt::AlignCenter;
  option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
  option.textElideMode = Qt::ElideRight;
  option.rect = QRect();
  option.showDecorationSelected =
      style()->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, nullptr, this) != 0;
  option.locale = locale();
  option.locale.setNumberOptions(QLocale::OmitGroupSeparator);
  option.widget = this;
  option.styleObject = nullptr;  // no style animations inside a list
  return option;
}

QString RowList::Text(int row) const { return RowText ? RowText(row) : QString(); }

int RowList::FullRows() const { return std::max(1, viewport()->height() / RowHeight()); }

// The scroll bar counts rows: the top row is always a whole one.
void RowList::UpdateScrollBar() {
  const int page = FullRows();
  QScrollBar* bar = verticalScrollBar();
  bar->setPageStep(page);
  bar->setRange(0, std::max(0, count - page));
}

void RowList::ScrollTo(int row) {
  if (row < 0) return;
  const int top = TopRow();
  const int page = FullRows();
  if (row < top) {
    verticalScrollBar()->setValue(row);
  } else if (row >= top + page) {
    verticalScrollBar()->setValue(row - page + 1);
  }
}

// Repaints the rows of first..last that are shown, and nothing else.
void RowList::UpdateRows(int first, int last) {
  const int height = RowHeight();
  const int top = TopRow();
  first = std::max(first, top);
  last = std::min(last, top + viewport()->height() / height);
  if (first > last) return;
  viewport()->update(0, (first - top) * height, viewport()->width(), (last - first + 1) * height);
}

void RowList::Choose(int row) {
  if (row < 0 || row >= count) return;
  const bool changed = row != current;
  SetCurrent(row);
  if (changed && OnChosen) OnChosen(row);
}

void RowList::TellCurrent() const { RowListCurrentChanged(this); }

void RowList::paintEvent(QPaintEvent* event) {
  if (count == 0) return;
  QPainter painter(viewport());
  QStyleOptionViewItem option = ViewOption();
  const QStyle::State state = option.state;
  const bool focus = hasFocus() || viewport()->hasFocus();
  const int height = RowHeight();
  const int top = TopRow();
  const int first = top + std::max(0, event->rect().top()) / height;
  const int last = std::min(count - 1, top + event->rect().bottom() / height);
  if (option.state & QStyle::State_Enabled) option.palette.setCurrentColorGroup(QPalette::Normal);
  option.features |= QStyleOptionViewItem::HasDisplay;
  // Where the style puts a row's text, the same in every row but for its top.
  option.rect = RowRect(first);
  const QRect firstText = style()->subElementRect(QStyle::SE_ItemViewItemText, &option, this);
  for (int row = first; row <= last; ++row) {
    option.rect = RowRect(row);
    option.state = state;
    if (row == current) {
      option.state |= QStyle::State_Selected;
      if (focus) option.state |= QStyle::State_HasFocus;
    }
    option.text = Text(row);
    DrawRow(&painter, option, firstText.translated(0, option.rect.top() - RowRect(first).top()));
  }
}

// Draws a row as the style draws a list view's item, from a laid-out copy of its text: a move
// draws the row it adds and draws again the row it leaves, whose text was laid out when it
// came. The style itself draws a row too long for the list, which it cuts short with an
// ellipsis, and the focused row, around which it draws its focus frame.
void RowList::DrawRow(QPainter* painter, const QStyleOptionViewItem& option,
                      const QRect& textArea) const {
  const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
  const QRect area = textArea.adjusted(margin, 0, -margin, 0);
  const QStaticText& laid = Laid(option.text, option.font);
  if ((option.state & QStyle::State_HasFocus) || laid.size().width() > area.width()) {
    style()->drawControl(QStyle::CE_ItemViewItem, &option, painter, this);
    return;
  }
  painter->save();
  painter->setClipRect(option.rect);
  style()->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, painter, this);
  QPalette::ColorGroup group =
      option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
  if (group == QPalette::Normal && !(option.state & QStyle::State_Active))
    group = QPalette::Inactive;
  painter->setPen(option.palette.color(
      group, option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
  painter->setFont(option.font);
  const int textHeight = static_cast<int>(laid.size().height());
  painter->drawStaticText(area.left(), area.top() + (area.height() - textHeight) / 2, laid);
  painter->restore();
}

// A row's text laid out in the list's font; the copies are few (a screenful and the rows just
// left), and made again when the font changes.
const QStaticText& RowList::Laid(const QString& text, const QFont& font) const {
  if (font != laidFont || laid.size() > 256) {
    laid.clear();
    laidFont = font;
  }
  auto it = laid.find(text);
  if (it == laid.end()) {
    it = laid.insert(text, QStaticText(text));
    it->setTextFormat(Qt::PlainText);
    it->prepare(QTransform(), font);
  }
  return *it;
}

void RowList::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBar();
  ScrollTo(current);
}

void RowList::scrollContentsBy(int, int dy) {
  if (dy != 0) viewport()->scroll(0, dy * RowHeight());
}

void RowList::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
    Choose(RowAt(event->position().toPoint().y()));
}

// Dragging over the rows makes each current in turn, as a list view's selection follows.
void RowList::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) Choose(RowAt(event->position().toPoint().y()));
}

// The keys of a list: Left and Right go to the row before and after, as Up and Down do; a page
// is the rows shown less one.
void RowList::keyPressEvent(QKeyEvent* event) {
  const int page = std::max(1, FullRows() - 1);
  int row = -2;
  if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    switch (event->key()) {
      case Qt::Key_Up:
      case Qt::Key_Left:
        row = current - 1;
        break;
      case Qt::Key_Down:
      case Qt::Key_Right:
        row = current + 1;
        break;
      case Qt::Key_PageUp:
        row = current - page;
        break;
      case Qt::Key_PageDown:
        row = current + page;
        break;
      case Qt::Key_Home:
        row = 0;
        break;
      case Qt::Key_End:
        row = count - 1;
        break;
      default:
        break;
    }
  }
  if (row == -2) return event->ignore();
  event->accept();
  if (count == 0) return;
  Choose(current < 0 ? 0 : std::clamp(row, 0, count - 1));
}

void RowList::contextMenuEvent(QContextMenuEvent* event) {
  if (event->reason() == QContextMenuEvent::Mouse) Choose(RowAt(event->pos().y()));
  if (OnMenu) OnMenu(event->globalPos());
}

// A new font (set, or the form's zoom) or style makes rows of another size.
void RowList::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
    Remeasure();
    UpdateScrollBar();
    ScrollTo(current);
    viewport()->update();
  } else if (event->type() == QEvent::ActivationChange || event->type() == QEvent::EnabledChange) {
    viewport()->update();
  }
  QAbstractScrollArea::changeEvent(event);
}

void RowList::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  viewport()->update();
  TellCurrent();
}

void RowList::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  viewport()->update();
}
