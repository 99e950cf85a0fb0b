#pragma once

// Controls for long texts beside the board: a list whose rows are asked for only when they are
// drawn, so a list of a million rows costs what a short one does, and a box of editable lines.

#include <functional>
#include <string>

#include "controls.h"

class RowList;
class QPlainTextEdit;

// A list of rows of one line each, all of one height, drawn as the style draws a list view's
// items. RowText gives a row's text when the row is drawn. A click, or the keys that move through
// a list (arrows, Page Up and Down, Home, End), makes a row current and reports it through
// OnRowChosen; SetCurrentRow does not. A change repaints only the rows it changed.
class TListView : public TControl {
 public:
  explicit TListView(TWinParent* parent);
  ~TListView() override;

  // The number of rows, none of them current; every row is asked for again.
  void SetRowCount(int count);
  // Adds rows at the end or removes them from it; the rows kept keep their texts, and a current
  // row removed gives way to the last.
  void ResizeRows(int count);
  int RowCount() const;
  // Rows first..last have new texts.
  void RowsChanged(int first, int last);
  // Makes a row current (-1 for none) and scrolls it into view.
  void SetCurrentRow(int row);
  int CurrentRow() const;
  void SetPopupMenu(TPopupMenu* menu) { popupMenu = menu; }
  void SetFont(const TFont& font);

  std::function<std::string(int row)> RowText;
  std::function<void(int row)> OnRowChosen;

 private:
  RowList* list;
  TPopupMenu* popupMenu = nullptr;
};

// A box of plain text lines that the user may edit; OnChange reports the user's edits, not the
// texts the program sets.
class TMemo : public TControl {
 public:
  explicit TMemo(TWinParent* parent);
  ~TMemo() override;

  std::string Text() const;               // UTF-8, lines joined by '\n'
  void SetText(const std::string& text);  // does not report a change
  void SetFont(const TFont& font);
  TNotifyEvent OnChange;

 private:
  QPlainTextEdit* edit;
  bool setting = false;
};
