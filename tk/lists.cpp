#include "tk/lists.h"

#include <QAbstractItemDelegate>
#include <QAbstractListModel>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHash>
#include <QKeyEvent>
#include <QListView>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStaticText>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>

#include "tk/menus.h"

namespace {

// Draws a row as the style does, its text from a laid-out copy kept per text: a list is drawn
// again whole whenever a row is added, and laying out every shown row's text each time would
// cost more than all the rest of its drawing.
class RowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QStaticText& laid = Laid(opt.text, opt.font);
    // The style cuts a text too long for its row short with an ellipsis, and blends the text of
    // the selected row into its highlight in its own way: those rows it draws itself.
    if (laid.size().width() > area.width() - 2 * margin || (opt.state & QStyle::State_Selected))
      return QStyledItemDelegate::paint(painter, option, index);
    opt.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (opt.state & QStyle::State_Active) ? QPalette::Normal
                                                                            : QPalette::Inactive;
    painter->setPen(opt.palette.color(group, QPalette::Text));
    painter->setFont(opt.font);
    const int top = area.top() + (area.height() - QFontMetrics(opt.font).height()) / 2;
    painter->drawStaticText(area.left() + margin, top, laid);
  }

 private:
  const QStaticText& Laid(const QString& text, const QFont& font) const {
    if (font != laidFont) {
      laid.clear();
      laidFont = font;
    }
    if (laid.size() > 512) laid.clear();
    auto it = laid.find(text);
    if (it == laid.end()) {
      it = laid.insert(text, QStaticText(text));
      it->setTextFormat(Qt::PlainText);
      it->prepare(QTransform(), font);
    }
    return *it;
  }
  mutable QHash<QString, QStaticText> laid;
  mutable QFont laidFont;
};

// Opens the list's context menu where the user asked for it; Left and Right go to the row before
// and after, as Up and Down do.
class ListWidget : public QListView {
 public:
  ListWidget(QWidget* parent, std::function<void(QPoint)> menu)
      : QListView(parent), menu(std::move(menu)) {}
  std::function<void()> OnFontChange;
  // The size the delegate gives this row.
  QSize RowSizeHint(const QModelIndex& index) const {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    return itemDelegate()->sizeHint(option, index);
  }

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override {
    const QModelIndex at = indexAt(event->pos());
    if (at.isValid()) setCurrentIndex(at);
    menu(event->globalPos());
  }
  // A new font (set, or the form's zoom) or style makes rows of another size.
  void changeEvent(QEvent* event) override {
    if ((event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) &&
        OnFontChange)
      OnFontChange();
    QListView::changeEvent(event);
  }
  void keyPressEvent(QKeyEvent* event) override {
    const int step = event->key() == Qt::Key_Left ? -1 : event->key() == Qt::Key_Right ? 1 : 0;
    const int row = currentIndex().row() + step;
    if (step == 0 || event->modifiers() != Qt::NoModifier) return QListView::keyPressEvent(event);
    if (row >= 0 && row < model()->rowCount()) setCurrentIndex(model()->index(row, 0));
  }

 private:
  std::function<void(QPoint)> menu;
};

}  // namespace

class TListView::Model : public QAbstractListModel {
 public:
  explicit Model(TListView* owner, QObject* parent) : QAbstractListModel(parent), owner(owner) {}

  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : count; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role == Qt::SizeHintRole) return RowSize(index);
    if (role != Qt::DisplayRole || !index.isValid() || !owner->RowText) return {};
    return QString::fromStdString(owner->RowText(index.row()));
  }
  // Rows are of one size, the size the delegate gives the first; asked once, not at each layout
  // of the list, which would lay out the first row's text again for every row added.
  QVariant RowSize(const QModelIndex& index) const {
    if (sizing || !index.isValid()) return {};
    if (!rowSize.isValid()) {
      sizing = true;
      rowSize = static_cast<const ListWidget*>(owner->view)->RowSizeHint(this->index(0));
      sizing = false;
    }
    return rowSize;
  }
  void ForgetRowSize() { rowSize = QSize(); }
  void Reset(int rows) {
    rowSize = QSize();  // the first row may say something else now
    beginResetModel();
    count = rows;
    endResetModel();
  }
  void Changed(int first, int last) { emit dataChanged(index(first), index(last)); }
  void Resize(int rows) {
    if (rows > count) {
      beginInsertRows({}, count, rows - 1);
      count = rows;
      endInsertRows();
    } else if (rows < count) {
      beginRemoveRows({}, rows, count - 1);
      count = rows;
      endRemoveRows();
    }
  }
  int Count() const { return count; }

 private:
  TListView* owner;
  int count = 0;
  mutable QSize rowSize;
  mutable bool sizing = false;
};

TListView::TListView(TWinParent* parent)
    : TControl(new ListWidget(parent->ClientWidget(),
                              [this](QPoint at) {
                                if (popupMenu) popupMenu->Popup(at.x(), at.y());
                              })),
      view(static_cast<QListView*>(Widget())),
      model(new Model(this, Widget())) {
  view->setUniformItemSizes(true);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setItemDelegate(new RowDelegate(view));
  view->setModel(model);
  QObject::connect(view->selectionModel(), &QItemSelectionModel::currentChanged,
                   [this](const QModelIndex& current, const QModelIndex&) {
                     if (choosing && current.isValid() && OnRowChosen) OnRowChosen(current.row());
                   });
  static_cast<ListWidget*>(view)->OnFontChange = [this] { model->ForgetRowSize(); };
}

// The widget may outlive this wrapper (its parent deletes it).
TListView::~TListView() {
  if (Widget() != nullptr) static_cast<ListWidget*>(view)->OnFontChange = nullptr;
}

void TListView::SetRowCount(int count) {
  choosing = false;
  model->Reset(count);
  choosing = true;
}

void TListView::ResizeRows(int count) {
  choosing = false;
  model->Resize(count);
  choosing = true;
}

int TListView::RowCount() const { return model->Count(); }

void TListView::RowsChanged(int first, int last) {
  if (first <= last) model->Changed(first, last);
}

void TListView::SetCurrentRow(int row) {
  choosing = false;
  const QModelIndex index = row >= 0 ? model->index(row) : QModelIndex();
  view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  if (index.isValid()) view->scrollTo(index);
  choosing = true;
}

int TListView::CurrentRow() const {
  const QModelIndex index = view->currentIndex();
  return index.isValid() ? index.row() : -1;
}

void TListView::SetFont(const TFont& font) { SetWidgetFont(view, font.ToQFont()); }

TMemo::TMemo(TWinParent* parent)
    : TControl(new QPlainTextEdit(parent->ClientWidget())),
      edit(static_cast<QPlainTextEdit*>(Widget())) {
  QObject::connect(edit, &QPlainTextEdit::textChanged, [this] {
    if (!setting && OnChange) OnChange(this);
  });
}

TMemo::~TMemo() = default;

std::string TMemo::Text() const { return edit->toPlainText().toStdString(); }

void TMemo::SetText(const std::string& text) {
  setting = true;
  edit->setPlainText(QString::fromStdString(text));
  setting = false;
}

void TMemo::SetFont(const TFont& font) { SetWidgetFont(edit, font.ToQFont()); }
