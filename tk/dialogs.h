#pragma once

// File dialogs. Filters are written "description|pattern[|description|pattern...]".
// Execute shows the dialog modally and answers whether a file was chosen; FileName is then its
// full path. FilterIndex (1-based) is the filter shown first, and after Execute the one the user
// left chosen, so the dialog opens with it again. FileName holds bytes: Qt's own Open dialog
// also lists the files whose names are not valid UTF-8, which Qt's listing leaves out. The
// program uses the desktop's own dialog; UseToolkitDialogs (for tests) switches to Qt's, which
// can be driven without a desktop.

#include <string>

#include "controls.h"

enum TFileEditStyle : std::uint8_t { fsEdit, fsComboBox };

class TFileDialog : public TObject {
 public:
  std::string Filter() const { return filter; }
  void SetFilter(const std::string& f) { filter = f; }
  std::string FileName() const { return fileName; }
  void SetFileName(const std::string& name) { fileName = name; }
  // When set, a chosen name that has no extension and names nothing that exists gets one after
  // a dot (saving only): the one the chosen filter's first pattern names ("*.kif" names "kif"),
  // else this; empty for none.
  std::string DefaultExt() const { return defaultExt; }
  void SetDefaultExt(const std::string& ext) { defaultExt = ext; }
  // The folder the dialog opens in, when set and there; else the dialog's own choice.
  std::string InitialDir() const { return initialDir; }
  void SetInitialDir(const std::string& dir) { initialDir = dir; }
  int FilterIndex() const { return filterIndex; }
  void SetFilterIndex(int index) { filterIndex = index; }
  TFileEditStyle FileEditStyle() const { return editStyle; }
  void SetFileEditStyle(TFileEditStyle s) { editStyle = s; }
  bool Execute();

  static void UseToolkitDialogs(bool on);

 protected:
  explicit TFileDialog(bool save) : save(save) {}

 private:
  bool save;
  std::string filter;
  std::string fileName;
  std::string defaultExt;
  std::string initialDir;
  int filterIndex = 1;
  TFileEditStyle editStyle = fsEdit;
};

class TOpenDialog : public TFileDialog {
 public:
  TOpenDialog() : TFileDialog(false) {}
};

class TSaveDialog : public TFileDialog {
 public:
  TSaveDialog() : TFileDialog(true) {}
};
