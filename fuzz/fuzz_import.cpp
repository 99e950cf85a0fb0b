// Imports records of one format (REZO_FUZZ_FORMAT), in two ways chosen by the first byte.
//
// Raw: the bytes are the record. A refusal gives a reason at a line inside the text; a record
// that reads is written in the format (KIF and KI2 also in UTF-8, as KIFU and KI2U), and that
// text reads back to a record that writes the same text again. A record of the even start also
// imports on a board, which stays sound, and exports and imports again to the same game. For KIF
// and KI2, valid UTF-8 input also goes through the Shift_JIS encoder, failures included.
//
// Structural (first byte 0): the rest plays a legal game, king captures and drops included (USI
// has no form for a king drop, so its games make none), the tool's writer writes it, and edits
// follow. Neutral edits (comments, header lines, times, line ends, a byte-order mark, blank lines)
// must read back to exactly the same game; a damaging edit after them must leave a sound board
// and, when the record is refused, a reason at a line inside the text.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "kifu/encoding.h"
#include "kifu/formats.h"
#include "kifu/kqv.h"
#include "kifu/lines.h"
#include "record/kifu.h"
#include "rules/sg_ban.h"
#include "tests/record/random_game.h"
#include "tests/support/ban_check.h"
#include "tests/support/fail.h"
#include "tests/support/save_text.h"

namespace {

constexpr int kMaxPlies = 120;
constexpr char kBom[] = "\xEF\xBB\xBF";

// KIF and KI2 are Shift_JIS; KIFU and KI2U the same texts in UTF-8.
Format Utf8Twin(Format format) {
  return format == Format::Kif ? Format::Kifu : format == Format::Ki2 ? Format::Ki2u : format;
}
bool IsKifFamily(Format format) { return format == Format::Kif || format == Format::Ki2; }

Format TargetFormat() {
  Format format = Format::Kif;
  if (!FormatByName(REZO_FUZZ_FORMAT, &format)) Fail("unknown format", REZO_FUZZ_FORMAT);
  return format;
}

// The input, a byte at a time; zeros once it is used up.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data(data), size(size) {}
  bool Empty() const { return pos >= size; }
  int Next() { return pos < size ? data[pos++] : 0; }
  // A number in 0..n-1 (n > 0).
  std::size_t Below(std::size_t n) { return static_cast<std::size_t>((Next() << 8) | Next()) % n; }

 private:
  const std::uint8_t* data;
  std::size_t size;
  std::size_t pos = 0;
};

int LineCount(const std::string& text) {
  LineReader lines(text);
  int n = 0;
  for (Line line; lines.Next(&line);) ++n;
  return n;
}

// A refusal must say why, at a line inside the text.
void CheckRefusal(const std::string& bytes, const KifuError& error) {
  if (error.reason.empty()) Fail("refused without a reason", bytes);
  if (error.line < 1 || error.line > std::max(1, LineCount(bytes)))
    Fail("refused at a line outside the text", std::to_string(error.line) + ": " + error.reason);
}

// Reads `bytes` into a record, checking a refusal.
bool ReadChecked(Format format, const std::string& bytes, Kifu* kifu) {
  KifuError error;
  if (ReadKifu(format, bytes, kifu, &error)) return true;
  CheckRefusal(bytes, error);
  return false;
}

// The record written in the format and its UTF-8 twin reads back to a record that writes the
// same text. A Shift_JIS writer may find a character it has no form for.
void CheckRecordRoundTrip(Format format, const Kifu& kifu) {
  for (Format f : {format, Utf8Twin(format)}) {
    std::string once;
    KifuError error;
    if (!WriteKifu(f, kifu, &once, &error, nullptr)) {
      if (f != Utf8Twin(f) && error.reason == "a character with no Shift_JIS form") continue;
      Fail("a record read from the format cannot be written", error.reason);
    }
    Kifu back;
    if (!ReadChecked(f, once, &back)) Fail("the written record does not read", once);
    std::string twice;
    if (!WriteKifu(f, back, &twice, &error, nullptr) || twice != once)
      Fail("the written record reads back to another", once);
  }
}

// A record from another start that the format wrote reads back to the same text.
void CheckOtherStart(Format format, const Kifu& kifu) {
  std::string text;
  KifuError error;
  if (!WriteKifu(format, kifu, &text, &error, nullptr)) return;  // a king drop in USI
  Kifu again;
  if (!ReadKifu(format, text, &again, &error)) Fail("a written start does not read back", text);
  std::string twice;
  if (!WriteKifu(format, again, &twice, &error, nullptr) || twice != text)
    Fail("a start read back writes otherwise", text);
}

// Reads `bytes` as the tool does: a refusal must say why and where. A game from the even start
// is replayed on `ban`, which must be sound; one from another start is checked on the record
// alone (written and read again, it gives the writer's text back) and counts as not imported.
bool ImportChecked(Format format, const std::string& bytes, SgBan* ban) {
  Kifu kifu;
  KifuError error;
  const bool read = ReadKifu(format, bytes, &kifu, &error);
  if (!read) CheckRefusal(bytes, error);
  if (!kifu.IsEvenStart()) {
    if (read) CheckOtherStart(format, kifu);
    return false;
  }
  ReplayKifu(kifu, ban);
  const std::string invariant = BanInvariantError(*ban);
  if (!invariant.empty()) Fail("after import", invariant);
  return read;
}

// The writer's text for the game on `ban`; false when a ply has no form in the format. A
// Shift_JIS text must be its UTF-8 twin's converted.
bool Written(Format format, const SgBan& ban, const std::string& record, std::string* text) {
  SgBan replayed;
  KqvReport report;
  std::vector<Sashite> plies;
  ReplayKqv(record, &replayed, &report, &plies, false);
  if (static_cast<int>(plies.size()) != ban.MoveCount()) Fail("replay lost plies", record);
  KifuError error;
  if (!Export(format, plies, replayed, text, &error)) return false;
  if (Utf8Twin(format) == format) return true;
  std::string utf8;
  std::string converted;
  std::size_t bad = 0;
  if (!Export(Utf8Twin(format), plies, replayed, &utf8, &error) ||
      !Utf8ToCp932(utf8, &converted, &bad) || converted != *text)
    Fail("the Shift_JIS writer is not the UTF-8 writer converted", utf8);
  return true;
}

// A game that imported is written again, in the format and for KIF as KIFU too, and must read
// back to the same game.
void CheckRoundTrip(Format format, const SgBan& ban) {
  const std::string record = SaveText(ban);
  for (Format f : {format, Utf8Twin(format)}) {
    std::string text;
    if (!Written(f, ban, record, &text))
      Fail("a game read from the format cannot be written", record);
    SgBan again;
    if (!ImportChecked(f, text, &again)) Fail("the written record does not import", text);
    if (SaveText(again) != record) Fail("round trip changed the game", text);
  }
}

// The encoder's failure path: text with characters that Shift_JIS lacks.
void CheckShiftJis(const std::string& bytes) {
  if (!IsValidUtf8(bytes)) return;
  std::string sjis;
  std::size_t bad = 0;
  if (!Utf8ToCp932(bytes, &sjis, &bad)) {
    if (bad > bytes.size()) Fail("Shift_JIS failure past the text", bytes);
    return;
  }
  std::string back;
  if (!Cp932ToUtf8(sjis, &back, &bad)) Fail("Shift_JIS text does not read back", bytes);
}

int Raw(Format format, const std::string& bytes) {
  if (IsKifFamily(format)) CheckShiftJis(bytes);
  Kifu kifu;
  if (ReadChecked(format, bytes, &kifu)) CheckRecordRoundTrip(format, kifu);
  SgBan ban;
  if (ImportChecked(format, bytes, &ban)) CheckRoundTrip(format, ban);
  return 0;
}

// The legal plies of one piece of the side to move, on the board or in hand, to the first square
// from `start` on that it can reach (one ply, or two where promotion is a choice).
void PliesOf(const SgBan& ban, const Koma* koma, int start, std::vector<random_game::Ply>* plies) {
  for (int k = 0; k < kSquareCount && plies->empty(); ++k) {
    const int to = (start + k) % kSquareCount;
    const SquareIndex square(to);
    if (koma->Square() == kInHand) {
      if (!ban.IsOccupied(square) && koma->CanStayUnpromoted(square))
        plies->push_back({true, ban.MochiIndexOfKind(koma->Kind()), to, false});
      continue;
    }
    const MoveCheck check = ban.CheckMove(koma->Square(), square);
    if (check == MoveCheck::NoPromotion || check == MoveCheck::PromotionOptional)
      plies->push_back({false, koma->Square().Code(), to, false});
    if (check == MoveCheck::PromotionOptional || check == MoveCheck::PromotionForced)
      plies->push_back({false, koma->Square().Code(), to, true});
  }
}

// One legal ply chosen by the bytes: a piece (from the chosen one on, the first that has a
// ply), a square (likewise) and, where it is a choice, promotion. False when there is none.
bool PlayOne(Bytes* b, Format format, SgBan* ban) {
  std::vector<const Koma*> pieces(ban->BanKoma(ban->Turn()).begin(),
                                  ban->BanKoma(ban->Turn()).end());
  for (const Koma* koma : *ban->Mochi(ban->Turn())) {
    if (format != Format::Usi || koma->Kind() != OU) pieces.push_back(koma);
  }
  if (pieces.empty()) return false;
  const std::size_t first = b->Below(pieces.size());
  const int start = static_cast<int>(b->Below(kSquareCount));
  std::vector<random_game::Ply> plies;
  for (std::size_t i = 0; i < pieces.size() && plies.empty(); ++i)
    PliesOf(*ban, pieces[(first + i) % pieces.size()], start, &plies);
  if (plies.empty()) return false;
  if (!random_game::Apply(ban, plies[b->Next() % plies.size()]))
    Fail("the board refused a ply it called legal", SaveText(*ban));
  return true;
}

// Plays a legal game chosen by the bytes, king captures and drops included.
void PlayGame(Bytes* b, Format format, SgBan* ban) {
  const std::size_t plies = b->Below(kMaxPlies + 1);
  while (static_cast<std::size_t>(ban->MoveCount()) < plies && !b->Empty()) {
    if (!PlayOne(b, format, ban)) return;
  }
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  LineReader reader(text);
  for (Line line; reader.Next(&line);) lines.emplace_back(line.text);
  return lines;
}

// Whether a written line is a ply: KIF "   1 ７六歩(77)", CSA "+7776FU"; USI's one line.
bool IsPlyLine(Format format, const std::string& line) {
  if (format == Format::Csa) return line.size() == 7 && (line[0] == '+' || line[0] == '-');
  if (format == Format::Usi) return true;
  const std::size_t digit = line.find_first_not_of(' ');
  return digit != std::string::npos && line[digit] >= '1' && line[digit] <= '9';
}

// A line that every reader of the format passes over, wherever it stands.
std::string NeutralLine(Format format, int choice) {
  static const char* const kKif[] = {"*コメント",
                                     "#棋譜ファイル",
                                     "先手：羽生",
                                     "棋戦：練習対局",
                                     "開始日時：2026/01/01 10:00",
                                     "",
                                     "　 "};
  static const char* const kCsa[] = {
      "'コメント, カンマ入り",           "N+先手", "N-後手", "$EVENT:練習",
      "$START_TIME:2026/01/01 10:00:00", "",       "T0"};
  static const char* const kUsi[] = {"# comment", "", " \t"};
  if (format == Format::Csa) return kCsa[choice % 7];
  if (format == Format::Usi) return kUsi[choice % 3];
  return kKif[choice % 7];  // KIF and KI2 share their header and comment lines
}

// Adds what records carry beside the moves: the time a ply took (KI2 has none).
void AddTime(Format format, int choice, std::vector<std::string>* lines, std::size_t at) {
  std::string& line = (*lines)[at];
  if (format == Format::Ki2 || !IsPlyLine(format, line)) return;
  if (format == Format::Kif) {
    if (line.find('/') != std::string::npos) return;  // one time to a ply
    line += choice % 2 ? "   ( 0:01/00:00:01)" : " ( 1:23/01:02:03)";
  } else if (format == Format::Csa) {
    if (choice % 2) {
      line += ",T12";
    } else {
      lines->insert(lines->begin() + static_cast<std::ptrdiff_t>(at) + 1, "T3");
    }
  } else {
    for (std::size_t i = line.find(' '); i != std::string::npos; i = line.find(' ', i + 2))
      line.insert(i, choice % 2 ? " " : "\t");
  }
}

// The game written and edited without changing it.
std::string NeutralText(Bytes* b, Format format, const std::string& written, bool* shiftJis) {
  std::vector<std::string> lines = SplitLines(written);
  const int edits = b->Next() % 12;
  for (int i = 0; i < edits; ++i) {
    const int choice = b->Next();
    const std::size_t at = b->Below(lines.size() + 1);
    if (choice % 3 == 0 && at < lines.size()) {
      AddTime(format, choice / 3, &lines, at);
    } else {
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at),
                   NeutralLine(format, choice / 3));
    }
  }
  const int style = b->Next();
  if (style & 1)
    lines.push_back(format == Format::Csa ? "%TORYO" : IsKifFamily(format) ? "まで中断" : "");
  static const char* const kEnds[] = {"\r\n", "\n", "\r"};
  const std::string end = kEnds[(style >> 1) % 3];
  std::string text;
  for (const std::string& line : lines) text += line + end;
  if (style & 8 && !text.empty()) text.resize(text.size() - end.size());  // no final line end
  *shiftJis = IsKifFamily(format) && (style & 16);
  if (*shiftJis) {
    std::string sjis;
    std::size_t bad = 0;
    if (!Utf8ToCp932(text, &sjis, &bad)) Fail("a neutral edit has no Shift_JIS form", text);
    return sjis;
  }
  if (style & 32 && format != Format::Usi) text = kBom + text;
  return text;
}

// One edit that may break the record.
void Damage(Bytes* b, std::string* text) {
  if (text->empty()) return;
  const std::size_t at = b->Below(text->size());
  const int value = b->Next();
  switch (b->Next() % 6) {
    case 0:
      text->erase(at, 1);
      break;
    case 1:
      (*text)[at] = static_cast<char>(value);
      break;
    case 2:
      text->insert(at, 1, static_cast<char>(value));
      break;
    case 3:
      text->resize(at);
      break;
    case 4: {  // a line twice
      const std::size_t start = text->rfind('\n', at);
      const std::size_t from = start == std::string::npos ? 0 : start + 1;
      const std::size_t stop = text->find('\n', at);
      const std::size_t to = stop == std::string::npos ? text->size() : stop + 1;
      text->insert(to, text->substr(from, to - from) + (stop == std::string::npos ? "\n" : ""));
      break;
    }
    default:
      if ((*text)[at] >= '0' && (*text)[at] <= '9')
        (*text)[at] = static_cast<char>('0' + value % 10);
      break;
  }
}

int Structural(Format format, Bytes* b) {
  SgBan game;
  PlayGame(b, format, &game);
  const std::string record = SaveText(game);
  std::string written;
  // A writer may have no words for a ply (KI2 refuses one it cannot name; not seen in runs).
  if (!Written(Utf8Twin(format), game, record, &written)) return 0;
  bool shiftJis = false;
  std::string text = NeutralText(b, format, written, &shiftJis);
  SgBan read;
  if (!ImportChecked(format, text, &read)) Fail("a neutral edit made the record unreadable", text);
  if (SaveText(read) != record) Fail("a neutral edit changed the game", text);
  if (!(b->Next() & 1)) return 0;
  Damage(b, &text);
  SgBan damaged;
  if (ImportChecked(format, text, &damaged)) CheckRoundTrip(format, damaged);
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Format format = TargetFormat();
  if (size > 0 && data[0] == 0) {
    Bytes b(data + 1, size - 1);
    return Structural(format, &b);
  }
  return Raw(format, std::string(reinterpret_cast<const char*>(data), size));
}
