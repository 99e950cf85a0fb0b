#pragma once

#include <QFileDialog>
#include <string>
#include <vector>

class QListWidget;

// File names that are not valid UTF-8. Qt leaves them out of its folder listings, so the file
// dialog lists them itself: shown with each stray byte written \xNN, and mapped back to the
// bytes when one is chosen.

// The name as shown: valid UTF-8 as it is, a stray byte as \xNN.
std::string ShownName(const std::string& bytes);
// The bytes of a shown name that holds \xNN escapes; false when it holds none.
bool NameBytes(const std::string& shown, std::string* bytes);
// Whether the bytes are valid UTF-8 (as Qt must read a name to list it).
bool IsUtf8Name(const std::string& bytes);
// The names, as bytes, of the regular files in `folder` that are not valid UTF-8, sorted.
std::vector<std::string> RawNames(const std::string& folder);

// Qt's file dialog with the folder's files that Qt cannot list in a list of their own below its
// view. Choosing one puts its shown name in the name box; accepting that name chooses the file.
class RawNameDialog : public QFileDialog {
 public:
  explicit RawNameDialog(QWidget* parent) : QFileDialog(parent) {}

  // Adds the list (to Qt's own dialog; the desktop's has no room for it).
  void AddRawNameList();
  // The bytes of the path chosen from the list, or empty.
  const std::string& RawChoice() const { return rawChoice; }

  void accept() override;

 private:
  // The folder's unlisted files that the chosen filter lets through.
  void Refresh();

  QListWidget* list = nullptr;
  std::string rawChoice;
};
