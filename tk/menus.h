#pragma once

// Menus: a main menu bar, a context menu and their items. Captions mark the access letter with
// "&"; the caption "-" makes a separator. An item with no OnClick does nothing when chosen.
// An item of the menu bar may have a shortcut, one of the desktop's standard keys for the
// command (Ctrl+N for New on most desktops), shown beside its caption; it works while the
// form is active.

#include <memory>
#include <string>
#include <vector>

#include "controls.h"

class QMenu;
class QMenuBar;
class QAction;
class TForm;

enum TShortCut : std::uint8_t { scNone, scNew, scOpen, scSave, scQuit, scUndo };

class TMenuItem : public TObject {
 public:
  explicit TMenuItem(const std::string& caption);
  ~TMenuItem() override;
  TMenuItem(const TMenuItem&) = delete;
  TMenuItem& operator=(const TMenuItem&) = delete;

  std::string Caption() const { return caption; }
  TShortCut ShortCut() const { return shortCut; }
  void SetShortCut(TShortCut key) { shortCut = key; }
  // Appends a sub-item; the item owns it.
  TMenuItem* Add(std::unique_ptr<TMenuItem> item);
  int Count() const { return static_cast<int>(items.size()); }
  TMenuItem* Items(int index) const { return items[index].get(); }
  // Runs OnClick as choosing the item does.
  void Click();
  TNotifyEvent OnClick;

 private:
  std::string caption;
  TShortCut shortCut = scNone;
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
