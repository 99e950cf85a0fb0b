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
    case scCopy:
      return QKeySequence::Copy;
    case scPaste:
      return QKeySequence::Paste;
    case scZoomIn:
      return QKeySequence::ZoomIn;
    case scZoomOut:
      return QKeySequence::ZoomOut;
    case scNone:
      break;
  }
  return QKeySequence::UnknownKey;
}

// Windows' scheme, which Qt also uses where it knows no desktop, has no key for Quit; there it
// is Ctrl+Q, as on the other desktops. Zooming in also takes Ctrl+=, the plus key unshifted on
// most keyboards.
QList<QKeySequence> KeysOf(TShortCut key) {
  QList<QKeySequence> keys = QKeySequence::keyBindings(StandardKey(key));
  if (keys.isEmpty() && key == scQuit) keys.append(QKeySequence(Qt::CTRL | Qt::Key_Q));
  const QKeySequence unshiftedPlus(Qt::CTRL | Qt::Key_Equal);
  if (key == scZoomIn && !keys.contains(unshiftedPlus)) keys.append(unshiftedPlus);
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
      QMenu* submenu = menu->addMenu(QString());
      sub->Bind(submenu->menuAction());
      QObject::connect(submenu, &QMenu::aboutToShow, submenu,
                       [sub] { CallHandler(sub->OnPopup, sub); });
      FillMenu(submenu, sub, choose);
    } else {
      QAction* action = menu->addAction(QString());
      sub->Bind(action);
      if (sub->ShortCut() != scNone) action->setShortcuts(KeysOf(sub->ShortCut()));
      QObject::connect(action, &QAction::triggered, menu, [choose, sub] {
        sub->RestoreCheck();
        choose(sub);
      });
    }
  }
}

}  // namespace

TMenuItem::TMenuItem(const std::string& caption) : caption(caption) {}

TMenuItem::~TMenuItem() = default;

void TMenuItem::SetCaption(const std::string& text) {
  caption = text;
  if (action) action->setText(QString::fromStdString(text));
}

void TMenuItem::SetEnabled(bool on) {
  enabled = on;
  if (action) action->setEnabled(on);
}

void TMenuItem::SetVisible(bool on) {
  visible = on;
  if (action) action->setVisible(on);
}

void TMenuItem::SetChecked(bool on) {
  checkable = true;
  checked = on;
  RestoreCheck();
}

void TMenuItem::Bind(QAction* shown) {
  action = shown;
  action->setText(QString::fromStdString(caption));
  action->setEnabled(enabled);
  action->setVisible(visible);
  RestoreCheck();
}

// Qt toggles a checkable action before it reports the choice; the item's own state wins.
bool TMenuItem::RestoreCheck() {
  if (!action || !checkable) return checkable;
  action->setCheckable(true);
  action->setChecked(checked);
  return true;
}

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
      QAction* action = bar->addAction(QString());
      top->Bind(action);
      QObject::connect(action, &QAction::triggered, bar, [top] { CallHandler(top->OnClick, top); });
    } else {
      QMenu* menu = bar->addMenu(QString());
      top->Bind(menu->menuAction());
      QObject::connect(menu, &QMenu::aboutToShow, menu, [top] { CallHandler(top->OnPopup, top); });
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
