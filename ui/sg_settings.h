#pragma once

// The board's settings, kept between runs in one file where the desktop keeps them: QSettings'
// file for the organisation "REzo" and the application "rezo", $XDG_CONFIG_HOME/REzo/rezo.conf
// (~/.config/REzo/rezo.conf by default).
//
// Settings never stop or slow the board. A missing file gives the defaults, and the first
// change creates it. A file that cannot be read (not a regular file, too large, damaged) gives
// the defaults as well and is never written, so nothing the user had is lost; a value the
// board cannot read gives its default; a change that cannot be written lasts until the board
// closes. Each of these is said once on standard error.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/sg_lang.h"

struct SgSettingsStore;

// How the move list writes moves: as the window's language has it (Japanese in Japanese,
// Western in English), or always Japanese ("▲７六歩"), Western ("P-7f") or USI ("7g7f").
enum class SgNotation : std::uint8_t { Language, Japanese, Western, Usi };

class SgSettings {
 public:
  SgSettings();
  ~SgSettings();
  SgSettings(const SgSettings&) = delete;
  SgSettings& operator=(const SgSettings&) = delete;

  // Reads the file at `path`, or where QSettings keeps the application's (the application's
  // organisation and name must be set), in place of what was read before.
  void Load();
  void Load(const std::string& path);
  std::string Path() const;

  // The language chosen in 表示 > 言語; Desktop by default.
  SgLanguage Language() const;
  void SetLanguage(SgLanguage language);
  // The notation chosen in 表示 > 棋譜の表記; Language by default.
  SgNotation Notation() const;
  void SetNotation(SgNotation notation);

  // The folder and the filter (1-based) the Open and Save dialogs were last left with; empty
  // (the dialog's own choice) and 1 by default.
  std::string OpenFolder() const { return Bytes("open/folder"); }
  void SetOpenFolder(const std::string& folder) { SetBytes("open/folder", folder); }
  int OpenFilter() const { return Number("open/filter", 1, 1, kMaxFilter); }
  void SetOpenFilter(int index) { SetNumber("open/filter", index); }
  std::string SaveFolder() const { return Bytes("save/folder"); }
  void SetSaveFolder(const std::string& folder) { SetBytes("save/folder", folder); }
  int SaveFilter() const { return Number("save/filter", 1, 1, kMaxFilter); }
  void SetSaveFilter(int index) { SetNumber("save/filter", index); }

  // The files last opened or saved, newest first, each once, at most kRecentFiles of them.
  static constexpr int kRecentFiles = 8;
  std::vector<std::string> RecentFiles() const;
  void AddRecentFile(const std::string& path);

  // The typed values the settings above are made of, for settings still to come. A value that
  // is missing gives `fallback`; one that is not of the kind asked for, or out of range, also
  // gives it and is reported. Paths are bytes: a file name need not be UTF-8.
  std::string Text(const char* key, const std::string& fallback = "") const;
  void SetText(const char* key, const std::string& value);
  // Several keys' texts in one write of the file; numbers and flags as Number and Flag read them
  // ("12", "true").
  void SetTexts(const std::vector<std::pair<std::string, std::string>>& values);
  int Number(const char* key, int fallback, int lowest, int highest) const;
  void SetNumber(const char* key, int value);
  bool Flag(const char* key, bool fallback) const;
  void SetFlag(const char* key, bool value);
  std::string Bytes(const char* key) const;
  void SetBytes(const char* key, const std::string& value);

 private:
  static constexpr int kMaxFilter = 64;
  std::unique_ptr<SgSettingsStore> store;
};

// The board's settings, read by StartBoard.
SgSettings& Settings();
