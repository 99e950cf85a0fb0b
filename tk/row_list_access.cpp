#include "tk/row_list_access.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <map>
#include <vector>

#include "tk/row_list.h"

namespace {

// A row: it has no object of its own.
class RowInterface : public QAccessibleInterface {
 public:
  RowInterface(RowList* list, int row) : list(list), row(row) {}

  bool isValid() const override { return list && row < list->Count(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return list ? list->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override {
    return list ? QAccessible::queryAccessibleInterface(list) : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name && isValid() && list->RowText ? list->RowText(row) : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!isValid()) return {};
    const QRect r = list->RowRect(row);
    return {list->viewport()->mapToGlobal(r.topLeft()), r.size()};
  }
  QAccessible::Role role() const override { return QAccessible::ListItem; }
  QAccessible::State state() const override {
    QAccessible::State state;
    if (!isValid()) {
      state.invalid = true;
      return state;
    }
    state.selectable = true;
    state.focusable = true;
    state.selected = list->Current() == row;
    state.focused = list->hasFocus() && list->Current() == row;
    const int top = list->TopRow();
    state.offscreen = row < top || row > top + list->viewport()->height() / list->RowHeight();
    return state;
  }

  int Row() const { return row; }

 private:
  QPointer<RowList> list;
  const int row;
};

// The list: its rows are its children (its viewport and scroll bar are not told of).
class ListInterface : public QAccessibleWidget {
 public:
  explicit ListInterface(RowList* list)
      : QAccessibleWidget(list, QAccessible::List), told(list->Count()) {}
  ~ListInterface() override {
    for (const auto& [row, id] : ids) QAccessible::deleteAccessibleInterface(id);
  }

  int childCount() const override { return List()->Count(); }
  QAccessibleInterface* child(int row) const override {
    if (row < 0 || row >= List()->Count()) return nullptr;
    auto it = ids.find(row);
    if (it == ids.end()) {
      it = ids.emplace(row, QAccessible::registerAccessibleInterface(new RowInterface(List(), row)))
               .first;
    }
    return QAccessible::accessibleInterface(it->second);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const auto* row = dynamic_cast<const RowInterface*>(child);
    return row && row->parent() == this ? row->Row() : -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    const QPoint at = List()->viewport()->mapFromGlobal(QPoint(x, y));
    if (!List()->viewport()->rect().contains(at)) return nullptr;
    return child(List()->RowAt(at.y()));
  }
  QAccessibleInterface* focusChild() const override {
    return List()->hasFocus() ? child(List()->Current()) : nullptr;
  }
  // Whether the number of rows changed since last asked; the rows gone take their interfaces
  // with them.
  bool Recount() {
    const int rows = List()->Count();
    for (auto it = ids.lower_bound(rows); it != ids.end(); it = ids.erase(it))
      QAccessible::deleteAccessibleInterface(it->second);
    const bool changed = rows != told;
    told = rows;
    return changed;
  }
  // The interfaces made so far for rows first..last.
  std::vector<QAccessibleInterface*> Made(int first, int last) const {
    std::vector<QAccessibleInterface*> made;
    for (auto it = ids.lower_bound(first); it != ids.end() && it->first <= last; ++it)
      made.push_back(QAccessible::accessibleInterface(it->second));
    return made;
  }

 private:
  RowList* List() const { return static_cast<RowList*>(widget()); }
  mutable std::map<int, QAccessible::Id> ids;
  int told;  // the number of rows last told
};

QAccessibleInterface* Factory(const QString&, QObject* object) {
  auto* list = dynamic_cast<RowList*>(object);
  return list ? new ListInterface(list) : nullptr;
}

ListInterface* InterfaceOf(const RowList* list) {
  if (!QAccessible::isActive()) return nullptr;
  return dynamic_cast<ListInterface*>(
      QAccessible::queryAccessibleInterface(const_cast<RowList*>(list)));
}

void Send(QAccessibleInterface* iface, QAccessible::Event type) {
  if (!iface) return;
  QAccessibleEvent event(iface, type);
  QAccessible::updateAccessibility(&event);
}

}  // namespace

void InstallRowListAccess() {
  static const bool installed = [] {
    QAccessible::installFactory(Factory);
    return true;
  }();
  (void)installed;
}

void RowListCurrentChanged(const RowList* list) {
  ListInterface* iface = InterfaceOf(list);
  if (!iface || list->Current() < 0) return;
  QAccessibleInterface* row = iface->child(list->Current());
  Send(row, QAccessible::Selection);
  if (list->hasFocus()) Send(row, QAccessible::Focus);
}

void RowListRowsChanged(const RowList* list, int first, int last) {
  ListInterface* iface = InterfaceOf(list);
  if (!iface) return;
  if (iface->Recount()) Send(iface, QAccessible::ObjectReorder);
  for (QAccessibleInterface* row : iface->Made(first, last)) Send(row, QAccessible::NameChanged);
}
