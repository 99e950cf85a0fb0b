#pragma once

// Menus: a main menu bar, a context menu and their items. Captions mark the access letter with
// "&"; the caption "-" makes a separator. An item with no OnClick does nothing when chosen.
// An item of the menu bar may have a shortcut, one of the desktop's standard keys for the
// command (Ctrl+N for New on most desktops), shown beside its caption; it works while the
// form is active. An item's caption, state and check mark may change while its menu is built:
// the menu shows the change at once. The items of a menu are fixed once it is built; an item
// not needed for now is hidden.

#include <memory>
#include <string>
#include <vector>

#include <QPointer>

#include "controls.h"

class QMenu;
class QMenuBar;
class QAction;
class TForm;

enum TShortCut : std::uint8_t {
  scNone,
  scNew,
  scOpen,
  scSave,
  scQuit,
  scUndo,
  scCopy,
  scPaste,
  scZoomIn,
  scZoomOut
};

class TMenuItem : public TObject {
 public:
  explicit TMenuItem(const std::string& caption);
  ~TMenuItem() override;
  TMenuItem(const TMenuItem&) = delete;
  TMenuItem& operator=(const TMenuItem&) = delete;

  std::string Caption() const { return caption; }
  TShortCut ShortCut() const { return shortCut; }
  void SetShortCut(TShortCut key) { shortCut = key; }
  void SetCaption(const std::string& text);
  // A disabled item is shown greyed and cannot be chosen.
  bool Enabled() const { return enabled; }
  void SetEnabled(bool on);
  bool Visible() const { return visible; }
  void SetVisible(bool on);
  // An item given a check state shows a check mark while it is checked; choosing it leaves the
  // mark as OnClick sets it.
  bool Checked() const { return checked; }
  void SetChecked(bool on);
  // Appends a sub-item; the item owns it.
  TMenuItem* Add(std::unique_ptr<TMenuItem> item);
  int Count() const { return static_cast<int>(items.size()); }
  TMenuItem* Items(int index) const { return items[index].get(); }
  // Runs OnClick as choosing the item does.
  void Click();
  TNotifyEvent OnClick;
  // Runs as the item's submenu opens, so it can bring its items up to date.
  TNotifyEvent OnPopup;

  // Shows the item through `action` from now on (menus.cpp, as it builds a menu).
  void Bind(QAction* shown);
  // Puts the check mark back where the item has it; true when the item has a check state.
  bool RestoreCheck();

 private:
  std::string caption;
  TShortCut shortCut = scNone;
  bool enabled = true;
  bool visible = true;
  bool checkable = false;
  bool checked = false;
  QPointer<QAction> action;
  std::vector<std::unique_ptr<TMenuItem>> items;
};

// The form's menu bar; its top-level items open their submenus.
class TMainMenu : public TObject {
 public:
  TMainMenu();
  ~TMainMenu() override;
  TMenuItem* Items() { return &root; }
  // Builds the Qt menu bar from the items.
  QMenuBar* CreateMenuBar(QWidget* parent);

 private:
  TMenuItem root{""};
};

// A context menu, opened by a right click on the control it belongs to.
class TPopupMenu : public TObject {
 public:
  TPopupMenu();
  ~TPopupMenu() override;
  TMenuItem* Items() { return &root; }
  // Opens the menu at a screen position and returns when it has closed.
  void Popup(int screenX, int screenY);
  // The menu while it is open, else null (tests choose items through it).
  QMenu* OpenMenu() const { return openMenu; }

 private:
  TMenuItem root{""};
  QMenu* openMenu = nullptr;
};
