#include "ui/sg_autosave.h"

#include "kifu/formats.h"
#include "record/kifu.h"

// The layout, each field's length ahead of its bytes so that any bytes (a newline in a path)
// stay as they are:
//
//   REzo autosave 2 LF
//   path LENGTH LF BYTES LF
//   caption LENGTH LF BYTES LF
//   kif LENGTH LF BYTES LF
//
// Version 1 had the same fields with `kqv` in place of `kif`.

namespace {

constexpr char kFirstLine[] = "REzo autosave 2\n";
constexpr char kFirstLineV1[] = "REzo autosave 1\n";

void PutField(const char* name, const std::string& bytes, std::string* text) {
  *text += name;
  *text += ' ' + std::to_string(bytes.size()) + '\n';
  *text += bytes;
  *text += '\n';
}

// Reads the field `name` at `*at`, moving past it.
bool GetField(const std::string& text, const std::string& name, std::size_t* at,
              std::string* bytes) {
  const std::string head = name + ' ';
  if (text.compare(*at, head.size(), head) != 0) return false;
  std::size_t i = *at + head.size();
  std::size_t length = 0;
  const std::size_t digits = i;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (length > text.size()) return false;
    length = length * 10 + static_cast<std::size_t>(text[i] - '0');
  }
  if (i == digits || i >= text.size() || text[i] != '\n') return false;
  ++i;
  if (length > text.size() - i || length + 1 > text.size() - i || text[i + length] != '\n')
    return false;
  bytes->assign(text, i, length);
  *at = i + length + 1;
  return true;
}

}  // namespace

bool AutosaveText(const Kifu& record, const std::string& path, const std::string& caption,
                  std::string* text) {
  // Kept from call to call (the board's thread alone makes autosave texts), so a long game's
  // record is written into memory already there rather than into fresh pages.
  static std::string kif;
  KifuError error;
  if (!WriteKifu(Format::Kifu, record, &kif, &error, nullptr)) return false;
  text->reserve(kif.size() + path.size() + caption.size() + 64);
  text->assign(kFirstLine);
  PutField("path", path, text);
  PutField("caption", caption, text);
  PutField("kif", kif, text);
  return true;
}

bool ReadAutosave(const std::string& text, std::string* path, std::string* caption,
                  std::string* record) {
  const std::string first = kFirstLine, firstV1 = kFirstLineV1;
  const bool v1 = text.compare(0, firstV1.size(), firstV1) == 0;
  if (!v1 && text.compare(0, first.size(), first) != 0) return false;
  std::size_t at = first.size();
  return GetField(text, "path", &at, path) && GetField(text, "caption", &at, caption) &&
         GetField(text, v1 ? "kqv" : "kif", &at, record) && at == text.size();
}
