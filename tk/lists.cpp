#include "tk/lists.h"

#include <QPlainTextEdit>

#include "tk/menus.h"
#include "tk/row_list.h"

TListView::TListView(TWinParent* parent)
    : TControl(new RowList(parent->ClientWidget())), list(static_cast<RowList*>(Widget())) {
  list->RowText = [this](int row) {
    return RowText ? QString::fromStdString(RowText(row)) : QString();
  };
  list->OnChosen = [this](int row) {
    if (OnRowChosen) OnRowChosen(row);
  };
  list->OnMenu = [this](QPoint at) {
    if (popupMenu) popupMenu->Popup(at.x(), at.y());
  };
}

// The widget may outlive this wrapper (its parent deletes it).
TListView::~TListView() {
  if (Widget() == nullptr) return;
  list->RowText = nullptr;
  list->OnChosen = nullptr;
  list->OnMenu = nullptr;
}

void TListView::SetRowCount(int count) { list->Reset(count); }

void TListView::ResizeRows(int count) { list->Resize(count); }

int TListView::RowCount() const { return list->Count(); }

void TListView::RowsChanged(int first, int last) { list->Changed(first, last); }

void TListView::SetCurrentRow(int row) { list->SetCurrent(row); }

int TListView::CurrentRow() const { return list->Current(); }

void TListView::SetFont(const TFont& font) { SetWidgetFont(list, font.ToQFont()); }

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
