#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kifu/formats.h"
#include "record/kifu.h"
#include "record/sashite.h"
#include "rules/sg_ban.h"

// Helpers the readers share: lines, quoting, and making a ply with the board's reason.

struct Line {
  std::int64_t number;
  std::string_view text;  // without the line end (LF, CR LF, or a lone CR), into the text split
};

// A line kept while later ones are read (a view into the text would not outlive them), for an
// error found after it.
struct KeptLine {
  std::int64_t number = 0;
  std::string text;
  KeptLine& operator=(const Line& line) {
    number = line.number;
    text = std::string(line.text);
    return *this;
  }
  Line View() const { return {number, text}; }
};

// A cursor over one UTF-8 line. Literals are views, so matching one is a length test and a
// short memcmp.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : rest(text) {}
  // The first byte is asked first: most literals tried at a place are not there.
  bool LooksAt(std::string_view literal) const {
    return !literal.empty() && !rest.empty() && rest[0] == literal[0] &&
           rest.substr(0, literal.size()) == literal;
  }
  bool Eat(std::string_view literal) {
    if (!LooksAt(literal)) return false;
    rest.remove_prefix(literal.size());
    return true;
  }
  // The index of the first of `choices` found here, or -1; it is eaten.
  template <typename Text, std::size_t N>
  int EatOneOf(const Text (&choices)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
      if (Eat(choices[i])) return static_cast<int>(i);
    }
    return -1;
  }
  void SkipBlanks() {
    while (Eat(" ") || Eat("\t") || Eat("　")) {
    }
  }
  bool AtEnd() const { return rest.empty(); }
  char Peek() const { return AtEnd() ? '\0' : rest[0]; }
  void Skip() { rest.remove_prefix(1); }
  std::string_view Rest() const { return rest; }

 private:
  std::string_view rest;
};

// Hands out the lines of a text one at a time, as views into it; the text must outlive them.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : rest(text) {}
  // False once every line has been handed out.
  bool Next(Line* line);

 private:
  std::string_view rest;
  std::int64_t number = 0;
};

// The 1-based line on which `offset` lies, line ends counted as LineReader counts them.
std::int64_t LineAt(const std::string& bytes, std::size_t offset);

// False with the error when the bytes hold a NUL.
bool RejectNul(const std::string& bytes, KifuError* error);

// At most 40 bytes of the text, cut on a character boundary, with "..." when cut.
std::string Excerpt(std::string_view text);

// The byte-order mark some writers put before UTF-8 text.
constexpr std::string_view kBom = "\xEF\xBB\xBF";

bool StartsWith(std::string_view text, std::string_view prefix);
// Without leading and trailing ASCII blanks and full-width spaces.
std::string_view Trim(std::string_view text);

// Sets the error for a line.
bool Refuse(const Line& line, std::string reason, KifuError* error);

// Makes a reader's ply (a drop when `from` is kInHand); false with the reason when the board
// refuses it. `lastTo` is updated, and the move is appended to `moves` when that is not null.
bool PlayRead(SgBan* ban, SquareIndex from, SquareIndex to, bool promote, KomaKind kind,
              SquareIndex* lastTo, const Line& line, KifuError* error,
              std::vector<KifuMove>* moves = nullptr);
