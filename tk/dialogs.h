#pragma once

// File dialogs. Filters are written "description|pattern[|description|pattern...]".
// Execute shows the dialog modally and answers whether a file was chosen; FileName is then its
// full path. The program uses the desktop's own dialog; UseToolkitDialogs (for tests) switches
// to Qt's, which can be driven without a desktop.

#include <string>

#include "controls.h"

enum TFileEditStyle : std::uint8_t { fsEdit, fsComboBox };

class TFileDialog : public TObject {
 public:
  std::string Filter() const { return filter; }
  void SetFilter(const std::string& f) { filter = f; }
  std::string FileName() const { return fileName; }
  void SetFileName(const std::string& name) { fileName = name; }
  // Added, after a dot, to a chosen name that has no extension (saving only); empty for none.
  std::string DefaultExt() const { return defaultExt; }
  void SetDefaultExt(const std::string& ext) { defaultExt = ext; }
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
