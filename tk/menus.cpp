#include "tk/menus.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPoint>
#include <QString>

#include "tk/events.h"

namespace {

bool IsSeparator(const TMenuItem* item) { return item->Caption() == "-"; }

QKeySequence::StandardKey StandardKey(TShortCut key) {
  switch (key) {
    case scNew:
      return QKeySequence::New;
    case scOpen:
      return QKeySequence::Open;
    case scSave:
      return QKeySequence::Save;
    case scQuit:
      return QKeySequence::Quit;
    case scUndo:
      return QKeySequence::Undo;
    case scNone:
      break;
  }
  return QKeySequence::UnknownKey;
}

// Windows' scheme, which Qt also uses where it knows no desktop, has no key for Quit; there it
// is Ctrl+Q, as on the other desktops.
QList<QKeySequence> KeysOf(TShortCut key) {
  QList<QKeySequence> keys = QKeySequence::keyBindings(StandardKey(key));
  if (keys.isEmpty() && key == scQuit) keys.append(QKeySequence(Qt::CTRL | Qt::Key_Q));
  return keys;
}

// Fills `menu` with the sub-items of `item`. `choose` runs when a leaf is triggered.
template <class Choose>
void FillMenu(QMenu* menu, const TMenuItem* item, const Choose& choose) {
  for (int i = 0; i < item->Count(); ++i) {
    TMenuItem* sub = item->Items(i);
    if (IsSeparator(sub)) {
      menu->addSeparator();
    } else if (sub->Count() > 0) {
      FillMenu(menu->addMenu(QString::fromStdString(sub->Caption())), sub, choose);
    } else {
      QAction* action = menu->addAction(QString::fromStdString(sub->Caption()));
      if (sub->ShortCut() != scNone) action->setShortcuts(KeysOf(sub->ShortCut()));
      QObject::connect(action, &QAction::triggered, menu, [choose, sub] { choose(sub); });
    }
  }
}

}  // namespace

TMenuItem::TMenuItem(const std::string& caption) : caption(caption) {}

TMenuItem::~TMenuItem() = default;

TMenuItem* TMenuItem::Add(std::unique_ptr<TMenuItem> item) {
  items.push_back(std::move(item));
  return items.back().get();
}

void TMenuItem::Click() {
  if (OnClick) OnClick(this);
}

TMainMenu::TMainMenu() = default;

TMainMenu::~TMainMenu() = default;

QMenuBar* TMainMenu::CreateMenuBar(QWidget* parent) {
  auto* bar = new QMenuBar(parent);
  // The bar's menus hide before an action is triggered, so the handler runs with them closed.
  auto choose = [](TMenuItem* item) { CallHandler(item->OnClick, item); };
  for (int i = 0; i < root.Count(); ++i) {
    TMenuItem* top = root.Items(i);
    if (IsSeparator(top)) {
      bar->addSeparator();
    } else if (top->Count() == 0) {
      QAction* action = bar->addAction(QString::fromStdString(top->Caption()));
      QObject::connect(action, &QAction::triggered, bar, [top] { CallHandler(top->OnClick, top); });
    } else {
      QMenu* menu = bar->addMenu(QString::fromStdString(top->Caption()));
      FillMenu(menu, top, choose);
    }
  }
  return bar;
}

TPopupMenu::TPopupMenu() = default;

TPopupMenu::~TPopupMenu() = default;

void TPopupMenu::Popup(int screenX, int screenY) {
  QMenu menu;
  TMenuItem* chosen = nullptr;
  // Remember the choice and close; the handler runs once the menu is gone, also when an action
  // is triggered from code while the menu is open.
  FillMenu(&menu, &root, [&menu, &chosen](TMenuItem* item) {
    chosen = item;
    menu.close();
  });
  openMenu = &menu;
  menu.exec(QPoint(screenX, screenY));
  openMenu = nullptr;
  if (chosen) CallHandler(chosen->OnClick, chosen);
}
