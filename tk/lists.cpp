#include "tk/lists.h"

#include <QAbstractListModel>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QListView>
#include <QPlainTextEdit>

#include "tk/menus.h"

class TListView::Model : public QAbstractListModel {
 public:
  explicit Model(TListView* owner, QObject* parent) : QAbstractListModel(parent), owner(owner) {}

  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : count; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || !index.isValid() || !owner->RowText) return {};
    return QString::fromStdString(owner->RowText(index.row()));
  }
  void Reset(int rows) {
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
};

namespace {

// Opens the list's context menu where the user asked for it; Left and Right go to the row before
// and after, as Up and Down do.
class ListWidget : public QListView {
 public:
  ListWidget(QWidget* parent, std::function<void(QPoint)> menu)
      : QListView(parent), menu(std::move(menu)) {}

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override {
    const QModelIndex at = indexAt(event->pos());
    if (at.isValid()) setCurrentIndex(at);
    menu(event->globalPos());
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
  view->setModel(model);
  QObject::connect(view->selectionModel(), &QItemSelectionModel::currentChanged,
                   [this](const QModelIndex& current, const QModelIndex&) {
                     if (choosing && current.isValid() && OnRowChosen) OnRowChosen(current.row());
                   });
}

TListView::~TListView() = default;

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
