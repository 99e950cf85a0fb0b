#pragma once

// The language of the window: Japanese, as the window was designed, or English. Every text the
// window shows is written here in its designed Japanese and looked up, when it is shown, in the
// catalogue of the language in use (ui/translations/README.md says how to add one). The pieces
// on the board are kanji in both languages.

#include <cstdint>
#include <string>

enum class SgLanguage : std::uint8_t { Desktop, Japanese, English };

// `text`, a designed Japanese text, in the language in use; `context` names its group in the
// catalogue. The catalogue tool reads Tr as QCoreApplication::translate.
std::string Tr(const char* context, const char* text);

// Marks `text` for the catalogue where it is only named, to be passed to Tr later under the same
// context (tables of texts); the catalogue tool reads it as QT_TRANSLATE_NOOP.
constexpr const char* TrMark(const char* /*context*/, const char* text) { return text; }

// `text` with its lowest-numbered place marker (%1, %2, ...) replaced by `value`.
std::string Arg(const std::string& text, const std::string& value);
std::string Arg(const std::string& text, int value);

// The desktop's language as the board speaks it: Japanese where the desktop's languages name
// Japanese before English, English otherwise (the C and POSIX locales included).
SgLanguage DesktopLanguage();

// Puts the catalogues of `language` (Desktop: of the desktop's) in use, the program's and Qt's
// own for its dialogs and buttons; the windows show the change once the events of the moment
// are handled. Needs the application to be initialised.
void SetLanguage(SgLanguage language);

// Japanese or English: the language the window speaks.
SgLanguage ShownLanguage();
