#include "ui/sg_settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QByteArrayView>
#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <cerrno>
#include <cstdio>
#include <set>
#include <utility>

#include "fileio/safe_file.h"

namespace {

// The board writes a few hundred bytes; a file far larger is not one it wrote, and reading it
// would slow the start.
constexpr off_t kLargest = 1 << 20;

void Say(const std::string& what) { std::fprintf(stderr, "rezo: %s\n", what.c_str()); }

// Whether `bytes` read as the INI text QSettings writes: UTF-8 without control characters, each
// line blank, a comment, a [section] or a key=value. QSettings itself reads most damage as
// keys and values, and would write them back.
bool LooksLikeSettings(const std::string& bytes) {
  if (!QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())).isValidUtf8()) {
    return false;
  }
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    for (unsigned char c : line) {
      if (c < 0x20 && c != '\t') return false;
    }
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == ';' || line[first] == '#') continue;
    const bool section = line[first] == '[' && line.find(']', first) != std::string::npos;
    if (!section && line.find('=') == std::string::npos) return false;
  }
  return true;
}

// Whether the file at `path` can be read as settings: a missing file can (it holds none yet);
// anything but a regular file of a sensible size holding settings cannot, and `why` says why.
bool CanRead(const std::string& path, bool* exists, std::string* why) {
  struct stat st;
  *exists = lstat(path.c_str(), &st) == 0 || (errno != ENOENT && errno != ENOTDIR);
  if (!*exists) return true;
  const int fd = OpenRegularFile(path, why);
  if (fd < 0) return false;
  const bool small = fstat(fd, &st) == 0 && st.st_size <= kLargest;
  close(fd);
  if (!small) {
    *why = "larger than a settings file can be";
    return false;
  }
  std::string bytes;
  if (!ReadRegularFile(path, &bytes, why)) return false;
  if (LooksLikeSettings(bytes)) return true;
  *why = "damaged";
  return false;
}

QString FileName(const std::string& path) { return QFile::decodeName(path.c_str()); }

const char* LanguageName(SgLanguage language) {
  switch (language) {
    case SgLanguage::Japanese:
      return "ja";
    case SgLanguage::English:
      return "en";
    case SgLanguage::Desktop:
      break;
  }
  return "desktop";
}

constexpr SgNotation kNotations[] = {SgNotation::Language, SgNotation::Japanese,
                                     SgNotation::Western, SgNotation::Usi};
constexpr const char* kNotationNames[] = {"language", "japanese", "western", "usi"};

std::string RecentKey(int i) { return "recent/" + std::to_string(i + 1); }

}  // namespace

struct SgSettingsStore {
  std::string path;
  bool writable = true;  // the file was read, or there was none
  bool writeFailed = false;
  QVariantMap values;
  mutable std::set<std::string> reported;

  QVariant Value(const char* key) const { return values.value(QString::fromUtf8(key)); }

  void Report(const char* key) const {
    if (!reported.insert(key).second) return;
    Say("the setting " + std::string(key) + " in " + path +
        " is not one the board can read; it uses the default");
  }

  // Keeps the values (an invalid one removes its key) and writes them to the file, unless the
  // file could not be read, or cannot be now.
  void Write(const std::vector<std::pair<std::string, QVariant>>& changes) {
    for (const auto& [key, value] : changes) {
      if (value.isValid()) {
        values.insert(QString::fromStdString(key), value);
      } else {
        values.remove(QString::fromStdString(key));
      }
    }
    // Settings never loaded (a tool, a test) stay in memory.
    if (!writable || path.empty()) return;
    bool exists = false;
    std::string why;
    bool written = CanRead(path, &exists, &why);
    if (written) {
      QSettings file(FileName(path), QSettings::IniFormat);
      written = file.status() == QSettings::NoError;
      for (const auto& [key, value] : changes) {
        if (!written) break;
        if (value.isValid()) {
          file.setValue(QString::fromStdString(key), value);
        } else {
          file.remove(QString::fromStdString(key));
        }
      }
      if (written) file.sync();
      written = written && file.status() == QSettings::NoError;
    }
    if (written || writeFailed) return;
    writeFailed = true;
    Say("could not write the settings to " + path + "; the changes last until the board closes");
  }
};

SgSettings::SgSettings() : store(std::make_unique<SgSettingsStore>()) {}

SgSettings::~SgSettings() = default;

void SgSettings::Load() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  const QString name = folder + QLatin1Char('/') + QCoreApplication::organizationName() +
                       QLatin1Char('/') + QCoreApplication::applicationName() +
                       QStringLiteral(".conf");
  Load(QFile::encodeName(name).toStdString());
}

void SgSettings::Load(const std::string& path) {
  store = std::make_unique<SgSettingsStore>();
  store->path = path;
  bool exists = false;
  std::string why;
  if (CanRead(path, &exists, &why)) {
    if (!exists) return;
    QSettings file(FileName(path), QSettings::IniFormat);
    if (file.status() == QSettings::NoError) {
      for (const QString& key : file.allKeys()) store->values.insert(key, file.value(key));
      return;
    }
    why = file.status() == QSettings::FormatError ? "damaged" : "not readable";
  }
  store->writable = false;
  Say("could not read the settings in " + path + " (" + why +
      "); the board starts with the defaults and leaves the file as it is");
}

std::string SgSettings::Path() const { return store->path; }

SgLanguage SgSettings::Language() const {
  const std::string name = Text("language", "desktop");
  for (SgLanguage language : {SgLanguage::Japanese, SgLanguage::English, SgLanguage::Desktop}) {
    if (name == LanguageName(language)) return language;
  }
  store->Report("language");
  return SgLanguage::Desktop;
}

void SgSettings::SetLanguage(SgLanguage language) { SetText("language", LanguageName(language)); }

SgNotation SgSettings::Notation() const {
  const std::string name = Text("view/notation", kNotationNames[0]);
  for (SgNotation notation : kNotations) {
    if (name == kNotationNames[static_cast<int>(notation)]) return notation;
  }
  store->Report("view/notation");
  return SgNotation::Language;
}

void SgSettings::SetNotation(SgNotation notation) {
  SetText("view/notation", kNotationNames[static_cast<int>(notation)]);
}

std::vector<std::string> SgSettings::RecentFiles() const {
  std::vector<std::string> files;
  for (int i = 0; i < kRecentFiles; ++i) {
    const std::string file = Bytes(RecentKey(i).c_str());
    bool listed = false;
    for (const std::string& f : files) listed = listed || f == file;
    if (!file.empty() && !listed) files.push_back(file);
  }
  return files;
}

void SgSettings::AddRecentFile(const std::string& path) {
  std::vector<std::string> files{path};
  for (const std::string& file : RecentFiles()) {
    if (file != path && static_cast<int>(files.size()) < kRecentFiles) files.push_back(file);
  }
  std::vector<std::pair<std::string, QVariant>> changes;
  for (int i = 0; i < kRecentFiles; ++i) {
    const std::size_t at = static_cast<std::size_t>(i);
    changes.emplace_back(RecentKey(i), at < files.size()
                                           ? QVariant(QByteArray::fromStdString(files[at]))
                                           : QVariant());
  }
  store->Write(changes);
}

std::string SgSettings::Text(const char* key, const std::string& fallback) const {
  const QVariant value = store->Value(key);
  if (!value.isValid()) return fallback;
  if (value.typeId() == QMetaType::QString) return value.toString().toStdString();
  store->Report(key);
  return fallback;
}

void SgSettings::SetText(const char* key, const std::string& value) {
  store->Write({{key, QString::fromStdString(value)}});
}

void SgSettings::SetTexts(const std::vector<std::pair<std::string, std::string>>& values) {
  std::vector<std::pair<std::string, QVariant>> changes;
  for (const auto& [key, value] : values) changes.emplace_back(key, QString::fromStdString(value));
  store->Write(changes);
}

int SgSettings::Number(const char* key, int fallback, int lowest, int highest) const {
  const QVariant value = store->Value(key);
  if (!value.isValid()) return fallback;
  bool ok = false;
  const int number = value.typeId() == QMetaType::QString ? value.toString().toInt(&ok) : 0;
  if (ok && number >= lowest && number <= highest) return number;
  store->Report(key);
  return fallback;
}

// Numbers and flags are kept as the texts the file holds, so a value reads the same before and
// after a restart.
void SgSettings::SetNumber(const char* key, int value) {
  store->Write({{key, QString::number(value)}});
}

bool SgSettings::Flag(const char* key, bool fallback) const {
  const QVariant value = store->Value(key);
  if (!value.isValid()) return fallback;
  const QString text = value.typeId() == QMetaType::QString ? value.toString() : QString();
  if (text == QLatin1String("true")) return true;
  if (text == QLatin1String("false")) return false;
  store->Report(key);
  return fallback;
}

void SgSettings::SetFlag(const char* key, bool value) {
  store->Write({{key, value ? QStringLiteral("true") : QStringLiteral("false")}});
}

// Written as a byte array, which QSettings keeps byte for byte; a plain text, as a person may
// write it, is read as UTF-8.
std::string SgSettings::Bytes(const char* key) const {
  const QVariant value = store->Value(key);
  if (!value.isValid()) return "";
  if (value.typeId() == QMetaType::QByteArray) return value.toByteArray().toStdString();
  if (value.typeId() == QMetaType::QString) return value.toString().toStdString();
  store->Report(key);
  return "";
}

void SgSettings::SetBytes(const char* key, const std::string& value) {
  store->Write({{key, QByteArray::fromStdString(value)}});
}

SgSettings& Settings() {
  static SgSettings settings;
  return settings;
}
