#include "tk/raw_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QListWidget>
#include <QRegularExpression>
#include <QString>
#include <algorithm>
#include <cstdio>

namespace {

// The length of the one valid UTF-8 character at `at`, or 0 for a stray byte.
std::size_t CharLength(const std::string& s, std::size_t at) {
  for (std::size_t n = 1; n <= 4 && at + n <= s.size(); ++n) {
    const std::string one = s.substr(at, n);
    // Qt reads a stray byte as U+FFFD, which does not write back as the same bytes.
    if (QString::fromUtf8(one.data(), static_cast<qsizetype>(n)).toUtf8().toStdString() == one)
      return n;
  }
  return 0;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string ShownName(const std::string& bytes) {
  std::string shown;
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t n = CharLength(bytes, i);
    if (n > 0) {
      shown.append(bytes, i, n);
      i += n;
      continue;
    }
    char hex[5];
    std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(bytes[i++]));
    shown += hex;
  }
  return shown;
}

bool NameBytes(const std::string& shown, std::string* bytes) {
  bytes->clear();
  bool escaped = false;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (shown.compare(i, 2, "\\x") == 0 && i + 3 < shown.size()) {
      const int high = HexDigit(shown[i + 2]);
      const int low = HexDigit(shown[i + 3]);
      if (high >= 0 && low >= 0) {
        *bytes += static_cast<char>(high * 16 + low);
        i += 3;
        escaped = true;
        continue;
      }
    }
    *bytes += shown[i];
  }
  return escaped;
}

bool IsUtf8Name(const std::string& bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t n = CharLength(bytes, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::vector<std::string> RawNames(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (IsUtf8Name(name)) continue;
    struct stat st;
    if (::stat((folder + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode))
      names.push_back(name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

// RawNameDialog

void RawNameDialog::AddRawNameList() {
  auto* grid = qobject_cast<QGridLayout*>(layout());
  if (grid == nullptr) return;
  list = new QListWidget(this);
  list->setObjectName(QStringLiteral("rawNames"));
  grid->addWidget(list, grid->rowCount(), 0, 1, grid->columnCount());
  connect(this, &QFileDialog::directoryEntered, this, [this] { Refresh(); });
  if (auto* model = findChild<QFileSystemModel*>())
    connect(model, &QFileSystemModel::rootPathChanged, this, [this] { Refresh(); });
  connect(this, &QFileDialog::filterSelected, this, [this] { Refresh(); });
  connect(list, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { selectFile(item->text()); });
  Refresh();
}

void RawNameDialog::accept() {
  const QStringList chosen = selectedFiles();
  std::string bytes;
  if (chosen.size() == 1 && !QFileInfo::exists(chosen.front()) &&
      NameBytes(chosen.front().toStdString(), &bytes) && ::access(bytes.c_str(), F_OK) == 0) {
    rawChoice = bytes;
    QDialog::accept();
    return;
  }
  QFileDialog::accept();
}

void RawNameDialog::Refresh() {
  list->clear();
  const QString filter = selectedNameFilter();
  const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
  const QStringList patterns = filter.mid(open + 1)
                                   .chopped(filter.endsWith(QLatin1Char(')')) ? 1 : 0)
                                   .split(QLatin1Char(' '), Qt::SkipEmptyParts);
  const std::string folder = QFile::encodeName(directory().absolutePath()).toStdString();
  for (const std::string& name : RawNames(folder)) {
    const QString shown = QString::fromStdString(ShownName(name));
    const bool matches =
        patterns.isEmpty() || std::any_of(patterns.begin(), patterns.end(), [&](const QString& p) {
          return QRegularExpression(QRegularExpression::wildcardToRegularExpression(p))
              .match(shown)
              .hasMatch();
        });
    if (matches) list->addItem(shown);
  }
  list->setVisible(list->count() > 0);
}