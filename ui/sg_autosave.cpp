#include "ui/sg_autosave.h"

#include <cstring>
#include <limits>
#include <streambuf>
#include <vector>

#include "kifu/formats.h"
#include "record/kifu.h"

// The layout, each field's length ahead of its bytes so that any bytes (a newline in a path)
// stay as they are:
//
//   REzo autosave 3 LF
//   path LENGTH LF BYTES LF
//   caption LENGTH LF BYTES LF
//   line LENGTH LF AT WHICH AT WHICH ... LF   (each fork of the line followed, in decimal)
//   shown LENGTH LF MOVES LF
//   kif LENGTH LF BYTES LF
//
// Version 2 had no line and shown; version 1 neither, and `kqv` in place of `kif`.

namespace {

constexpr char kFirstLine[] = "REzo autosave 3\n";
constexpr char kFirstLineV2[] = "REzo autosave 2\n";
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

std::string LineText(const KifuPath& line) {
  std::string text;
  for (const KifuFork& fork : line) {
    if (!text.empty()) text += ' ';
    text += std::to_string(fork.at) + ' ' + std::to_string(fork.which);
  }
  return text;
}

// The decimal numbers of `text`, one space between each; false for anything else.
bool ReadNumbers(const std::string& text, std::vector<std::size_t>* numbers) {
  constexpr std::size_t kMax = std::numeric_limits<std::size_t>::max();
  std::size_t i = 0;
  while (i < text.size()) {
    if (!numbers->empty() && text[i++] != ' ') return false;
    const std::size_t digits = i;
    std::size_t n = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      const auto digit = static_cast<std::size_t>(text[i] - '0');
      if (n > (kMax - digit) / 10) return false;
      n = n * 10 + digit;
    }
    if (i == digits) return false;
    numbers->push_back(n);
  }
  return true;
}

// The version the text's first line names; 0 for none known. Every version's line is as long.
int Version(const std::string& text) {
  const char* const firsts[] = {kFirstLineV1, kFirstLineV2, kFirstLine};
  for (int v = 0; v < 3; ++v)
    if (text.compare(0, std::strlen(firsts[v]), firsts[v]) == 0) return v + 1;
  return 0;
}

bool GetPlace(const std::string& text, std::size_t* at, AutosavePlace* place) {
  std::string line, shown;
  std::vector<std::size_t> forks, moves;
  if (!GetField(text, "line", at, &line) || !GetField(text, "shown", at, &shown) ||
      !ReadNumbers(line, &forks) || forks.size() % 2 != 0 || !ReadNumbers(shown, &moves) ||
      moves.size() != 1)
    return false;
  for (std::size_t i = 0; i < forks.size(); i += 2) place->line.push_back({forks[i], forks[i + 1]});
  place->shown = moves[0];
  return true;
}

// The fields ahead of a record of `length` bytes.
std::string Head(const AutosavePlace& place, std::size_t length) {
  std::string head = kFirstLine;
  PutField("path", place.path, &head);
  PutField("caption", place.caption, &head);
  PutField("line", LineText(place.line), &head);
  PutField("shown", std::to_string(place.shown), &head);
  return head + "kif " + std::to_string(length) + '\n';
}

// Counts what it is given and keeps none of it.
class CountBuf : public std::streambuf {
 public:
  std::size_t count = 0;

 protected:
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) ++count;
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char*, std::streamsize n) override {
    count += static_cast<std::size_t>(n);
    return n;
  }
};

bool Put(std::streambuf* out, const std::string& bytes) {
  const auto n = static_cast<std::streamsize>(bytes.size());
  return out->sputn(bytes.data(), n) == n;
}

}  // namespace

bool WriteAutosave(const Kifu& record, const AutosavePlace& place, std::streambuf* out) {
  KifuError error;
  CountBuf length;
  return WriteKifu(Format::Kifu, record, &length, &error, nullptr) &&
         Put(out, Head(place, length.count)) &&
         WriteKifu(Format::Kifu, record, out, &error, nullptr) && Put(out, "\n");
}

// The record is written in place and the fields before it are put ahead of it, so that a long
// record's text is made once, with no copy of it beside it.
bool AutosaveText(const Kifu& record, const AutosavePlace& place, std::string* text) {
  KifuError error;
  if (!WriteKifu(Format::Kifu, record, text, &error, nullptr)) return false;
  text->insert(0, Head(place, text->size()));
  *text += '\n';
  return true;
}

bool ReadAutosave(const std::string& text, AutosavePlace* place, std::string* record) {
  const int version = Version(text);
  if (version == 0) return false;
  std::size_t at = std::strlen(kFirstLine);
  *place = AutosavePlace{};
  return GetField(text, "path", &at, &place->path) &&
         GetField(text, "caption", &at, &place->caption) &&
         (version < 3 || GetPlace(text, &at, place)) &&
         GetField(text, version == 1 ? "kqv" : "kif", &at, record) && at == text.size();
}
