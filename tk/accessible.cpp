#include "tk/accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMainWindow>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <cmath>
#include <utility>
#include <vector>

#include "tk/forms.h"

namespace {

const char kModelName[] = "tkAccessible";
const char kAnnouncerName[] = "tkAnnouncer";
const char kAnnouncementProperty[] = "tkAnnouncement";

// What was last told of a box, to tell only what changed.
struct Told {
  std::string name;
  std::vector<std::string> names;
  std::vector<bool> selected;
  int focused = -1;
};

// A box's description, held by the box's widget for the factory to find.
class ModelHolder : public QObject {
 public:
  ModelHolder(QWidget* box, TAccessible* model) : QObject(box), model(model) {
    setObjectName(QString::fromLatin1(kModelName));
  }
  TAccessible* const model;
  Told told;
};

ModelHolder* HolderOf(const QObject* widget) {
  return widget->findChild<ModelHolder*>(QString::fromLatin1(kModelName),
                                         Qt::FindDirectChildrenOnly);
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

class BoxInterface;

// A cell of a box's table or an item of its list: it has no object of its own.
class ItemInterface : public QAccessibleInterface, public QAccessibleTableCellInterface {
 public:
  ItemInterface(QWidget* box, int index) : box(box), index(index) {}

  bool isValid() const override { return box && HolderOf(box) && index < Model()->Count(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return box ? box->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override {
    return box ? QAccessible::queryAccessibleInterface(box) : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name && isValid() ? Q(Model()->ItemName(index)) : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!isValid()) return {};
    // The item's designed pixels where a zoomed window shows them.
    const TRect r = Model()->ItemRect(index);
    const double zoom = ZoomOf(box);
    const QPoint first(DevicePixel(r.Left, zoom), DevicePixel(r.Top, zoom));
    const QPoint end(DevicePixel(r.Right, zoom), DevicePixel(r.Bottom, zoom));
    return {box->mapToGlobal(first), QSize(end.x() - first.x(), end.y() - first.y())};
  }
  QAccessible::Role role() const override {
    return IsCell() ? QAccessible::Cell : QAccessible::ListItem;
  }
  QAccessible::State state() const override {
    QAccessible::State state;
    if (!isValid()) {
      state.invalid = true;
      return state;
    }
    state.selectable = true;
    state.focusable = true;
    state.selected = Model()->ItemSelected(index);
    state.focused = box->hasFocus() && Model()->Current() == index;
    return state;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TableCellInterface && IsCell())
      return static_cast<QAccessibleTableCellInterface*>(this);
    return nullptr;
  }

  // The table cell's place.
  bool isSelected() const override { return isValid() && Model()->ItemSelected(index); }
  QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override { return index % Model()->Columns(); }
  int rowIndex() const override { return index / Model()->Columns(); }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return parent(); }

 private:
  TAccessible* Model() const { return HolderOf(box)->model; }
  bool IsCell() const { return box && HolderOf(box) && Model()->Columns() > 0; }

  QPointer<QWidget> box;
  const int index;
};

// A paint box as its description has it; its items are made when first asked for and kept
// (assistive technology knows them by their ids) until the box goes.
class BoxInterface : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  BoxInterface(QWidget* box, ModelHolder* holder)
      : QAccessibleWidget(box,
                          holder->model->Columns() > 0 ? QAccessible::Table : QAccessible::List),
        model(holder->model) {}
  ~BoxInterface() override {
    for (QAccessible::Id id : ids) QAccessible::deleteAccessibleInterface(id);
  }

  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name ? Q(model->Name()) : QAccessibleWidget::text(t);
  }
  int childCount() const override { return model->Count(); }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= model->Count()) return nullptr;
    while (static_cast<int>(ids.size()) <= index) {
      ids.push_back(QAccessible::registerAccessibleInterface(
          new ItemInterface(widget(), static_cast<int>(ids.size()))));
    }
    return QAccessible::accessibleInterface(ids[index]);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (std::size_t i = 0; i < ids.size(); ++i) {
      if (QAccessible::accessibleInterface(ids[i]) == child) return static_cast<int>(i);
    }
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    const QPoint local = widget()->mapFromGlobal(QPoint(x, y));
    const double zoom = ZoomOf(widget());
    const QPoint at(static_cast<int>(std::floor(local.x() / zoom)),
                    static_cast<int>(std::floor(local.y() / zoom)));
    for (int i = 0; i < model->Count(); ++i) {
      const TRect r = model->ItemRect(i);
      if (at.x() >= r.Left && at.x() < r.Right && at.y() >= r.Top && at.y() < r.Bottom)
        return child(i);
    }
    return nullptr;
  }
  QAccessibleInterface* focusChild() const override {
    return widget()->hasFocus() ? child(model->Current()) : nullptr;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TableInterface && model->Columns() > 0)
      return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  // The table: cells only, nothing to select but by playing.
  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int row, int column) const override {
    const int columns = model->Columns();
    if (row < 0 || column < 0 || column >= columns) return nullptr;
    return child(row * columns + column);
  }
  int selectedCellCount() const override { return static_cast<int>(selectedCells().size()); }
  QList<QAccessibleInterface*> selectedCells() const override {
    QList<QAccessibleInterface*> cells;
    for (int i = 0; i < model->Count(); ++i) {
      if (model->ItemSelected(i)) cells.append(child(i));
    }
    return cells;
  }
  QString columnDescription(int) const override { return {}; }
  QString rowDescription(int) const override { return {}; }
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override { return 0; }
  int columnCount() const override { return model->Columns(); }
  int rowCount() const override {
    return model->Columns() > 0 ? model->Count() / model->Columns() : 0;
  }
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override { return {}; }
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int) const override { return false; }
  bool selectRow(int) override { return false; }
  bool selectColumn(int) override { return false; }
  bool unselectRow(int) override { return false; }
  bool unselectColumn(int) override { return false; }
  void modelChange(QAccessibleTableModelChangeEvent*) override {}

 private:
  TAccessible* const model;
  mutable std::vector<QAccessible::Id> ids;
};

// The form's announcements: a widget of no size, a notification to assistive technology, whose
// text is the last announcement.
class AnnouncerInterface : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit AnnouncerInterface(QWidget* announcer)
      : QAccessibleWidget(announcer, QAccessible::Notification) {}

  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name ? Text() : QAccessibleWidget::text(t);
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  // The text, read only, without a cursor of its own.
  void selection(int, int* start, int* end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QString text(int start, int end) const override { return Text().mid(start, end - start); }
  int characterCount() const override { return static_cast<int>(Text().size()); }
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return {};
  }

 private:
  QString Text() const { return widget()->property(kAnnouncementProperty).toString(); }
};

QAccessibleInterface* Factory(const QString&, QObject* object) {
  if (!object || !object->isWidgetType()) return nullptr;
  auto* widget = static_cast<QWidget*>(object);
  if (ModelHolder* holder = HolderOf(widget)) return new BoxInterface(widget, holder);
  if (widget->objectName() == QLatin1String(kAnnouncerName)) return new AnnouncerInterface(widget);
  return nullptr;
}

void InstallFactory() {
  static const bool installed = [] {
    QAccessible::installFactory(Factory);
    return true;
  }();
  (void)installed;
}

// The interface Qt keeps for `widget`, made anew by the factory should Qt have made its own
// before the widget was described.
void RefreshInterface(QWidget* widget) {
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
  if (iface && !dynamic_cast<BoxInterface*>(iface) && !dynamic_cast<AnnouncerInterface*>(iface))
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

void Send(QAccessibleInterface* iface, QAccessible::Event type) {
  QAccessibleEvent event(iface, type);
  QAccessible::updateAccessibility(&event);
}

}  // namespace

void SetAccessible(TPaintBox* box, TAccessible* model) {
  QWidget* widget = box->Widget();
  if (!widget) return;
  InstallFactory();
  delete HolderOf(widget);
  new ModelHolder(widget, model);
  RefreshInterface(widget);
}

void AccessibleChanged(TPaintBox* box) {
  QWidget* widget = box->Widget();
  ModelHolder* holder = widget ? HolderOf(widget) : nullptr;
  if (!holder || !QAccessible::isActive()) return;
  const TAccessible& model = *holder->model;
  Told& told = holder->told;
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
  if (model.Name() != told.name) {
    told.name = model.Name();
    Send(iface, QAccessible::NameChanged);
  }
  const int count = model.Count();
  if (count != static_cast<int>(told.names.size())) {
    told.names.resize(count);
    told.selected.resize(count);
    Send(iface, QAccessible::ObjectReorder);
  }
  for (int i = 0; i < count; ++i) {
    const std::string name = model.ItemName(i);
    const bool selected = model.ItemSelected(i);
    if (name != told.names[i]) Send(iface->child(i), QAccessible::NameChanged);
    if (selected != told.selected[i])
      Send(iface->child(i), selected ? QAccessible::SelectionAdd : QAccessible::SelectionRemove);
    told.names[i] = name;
    told.selected[i] = selected;
  }
  const int focused = widget->hasFocus() ? model.Current() : -1;
  if (focused != told.focused && focused >= 0 && focused < count)
    Send(iface->child(focused), QAccessible::Focus);
  told.focused = focused;
}

void Announce(TForm* form, const std::string& text) {
  QMainWindow* window = form->Window();
  window->setProperty(kAnnouncementProperty, Q(text));
  if (!QAccessible::isActive()) return;
  InstallFactory();
  QWidget* client = form->ClientWidget();
  auto* announcer = client->findChild<QWidget*>(QString::fromLatin1(kAnnouncerName));
  if (!announcer) {
    announcer = new QWidget(client);
    announcer->setObjectName(QString::fromLatin1(kAnnouncerName));
    announcer->setGeometry(0, 0, 0, 0);
    announcer->setFocusPolicy(Qt::NoFocus);
    RefreshInterface(announcer);
  }
  const QString before = announcer->property(kAnnouncementProperty).toString();
  announcer->setProperty(kAnnouncementProperty, Q(text));
  // Shown anew, as a notification appears; the text's change goes with it.
  announcer->hide();
  announcer->show();
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(announcer);
  Send(iface, QAccessible::NameChanged);
  QAccessibleTextUpdateEvent update(iface, 0, before, Q(text));
  QAccessible::updateAccessibility(&update);
}

std::string LastAnnouncement(const TForm* form) {
  return form->Window()->property(kAnnouncementProperty).toString().toStdString();
}
