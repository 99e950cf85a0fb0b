#include "ui/sg_autosave.h"

#include <sstream>

#include "record/sg_record.h"
#include "rules/sg_ban.h"

// The layout, each field's length ahead of its bytes so that any bytes (a newline in a path)
// stay as they are:
//
//   REzo autosave 1 LF
//   path LENGTH LF BYTES LF
//   caption LENGTH LF BYTES LF
//   kqv LENGTH LF BYTES LF

namespace {

constexpr char kFirstLine[] = "REzo autosave 1\n";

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

bool AutosaveText(const SgBan& ban, const std::string& path, const std::string& caption,
                  std::string* text) {
  // Kept from call to call (the board's thread alone makes autosave texts), so a long game's
  // record is written into memory already there rather than into fresh pages.
  static std::string record;
  if (!RecordText(ban, &record)) return false;
  text->reserve(record.size() + path.size() + caption.size() + 64);
  text->assign(kFirstLine);
  PutField("path", path, text);
  PutField("caption", caption, text);
  PutField("kqv", record, text);
  return true;
}

bool ReadAutosave(const std::string& text, SgBan* ban, std::string* path, std::string* caption) {
  const std::string first = kFirstLine;
  if (text.compare(0, first.size(), first) != 0) return false;
  std::size_t at = first.size();
  std::string readPath, readCaption, record;
  if (!GetField(text, "path", &at, &readPath) || !GetField(text, "caption", &at, &readCaption) ||
      !GetField(text, "kqv", &at, &record) || at != text.size())
    return false;
  SgBan trial;
  std::istringstream in(record);
  if (!trial.Load(in)) return false;
  ban->Swap(&trial);
  *path = std::move(readPath);
  *caption = std::move(readCaption);
  return true;
}
