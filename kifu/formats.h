#pragma once

#include <cstddef>
#include <cstdint>
#include <streambuf>
#include <string>
#include <vector>

#include "kifu/refusal.h"
#include "record/kifu.h"
#include "record/sashite.h"
#include "rules/sg_ban.h"

// The record formats other shogi programs read and write. Every reader builds a Kifu (the
// record as a value) and every writer reads one: what the format holds goes in and comes out,
// and what it cannot hold is counted in a KifuLoss.

enum class Format { Kif, Kifu, Csa, Usi, Sfen, Ki2, Ki2u };

// "kif", "kifu", "csa", "usi", "sfen", "ki2", "ki2u", in any case.
bool FormatByName(const std::string& name, Format* format);
// The name FormatByName takes.
const char* FormatName(Format format);
// By the file name's extension (.kif, .kifu, .csa, .usi, .sfen, .ki2, .ki2u), in any case.
bool FormatByExtension(const std::string& path, Format* format);
// The format `rezo-kifu import` reads a file in, told by its name; false for a name of no
// format that holds moves (SFEN holds a position only).
bool ImportFormatOf(const std::string& path, Format* format);
// The file name extension of the board's own record, and whether a name ends in it
// (case-insensitive).
constexpr char kKqvExtension[] = "kqv";
bool IsKqvName(const std::string& path);

// What went wrong, where: the line of the input (0 where there is none), the ply (0 where it
// is not about one), the text found there and the reason.
struct KifuError {
  std::int64_t line = 0;
  int ply = 0;
  std::string text;
  std::string reason;
  Refusal refusal = Refusal::None;  // a move the board refuses: the board's reason
  bool output = false;              // a writer's output took no more (a full disk, a closed pipe)
};

// What a writer left out because its format cannot hold it: comment lines, variations (every
// line of the tree under the main line), elapsed times, header lines, the start position and
// the end.
struct KifuLoss {
  std::size_t comments = 0, variations = 0, times = 0, headerLines = 0;
  bool start = false;
  bool end = false;
};

// Reads a record: false with the error (line, ply, reason) at the first line that does not
// parse or move the rules refuse; `kifu` then holds what came before (header, start, moves).
// Readers keep a board of their own to resolve and check the moves.
bool ReadKifu(Format format, const std::string& bytes, Kifu* kifu, KifuError* error);
// Records are read from a stream this many bytes at a time.
constexpr std::size_t kReadChunk = std::size_t{1} << 20;
// The same from a stream, `chunk` bytes at a time. KIF, KI2 and CSA are read line by line and
// USI word by word, so that memory holds the record and never its text, and a NUL or a line
// that does not decode stops the read as soon as it comes in; SFEN, one position, is read
// whole (a NUL stopping that too) and then read as text.
bool ReadKifu(Format format, std::streambuf* in, Kifu* kifu, KifuError* error,
              std::size_t chunk = kReadChunk);
// The same from the regular file at `path`; false with `why` set when the file cannot be read.
// The moves are given room at once for the most the file's size can hold.
bool ReadKifuFile(Format format, const std::string& path, Kifu* kifu, KifuError* error,
                  std::string* why);
// Writes a record; false when a move has no form in the format (`out` unchanged). `loss`, when
// not null, receives what the format could not hold.
bool WriteKifu(Format format, const Kifu& kifu, std::string* out, KifuError* error, KifuLoss* loss);
// The same text written to a stream in pieces, so that memory never holds the whole of it; false
// also when the stream takes no more (`error->output`). What went out before a failure stays
// there: see RefusesPartway.
bool WriteKifu(Format format, const Kifu& kifu, std::streambuf* out, KifuError* error,
               KifuLoss* loss);
// Whether a writer of the format may refuse a record after some of its text is out: KIF and
// KI2 at a character with no Shift_JIS form, KI2 at a piece no words name. The others refuse
// before they write.
bool RefusesPartway(Format format);

// What a format that holds nothing but the start and the moves leaves out of a record: every
// header line, comment, time and variation, and the end. `start` is left for the caller.
KifuLoss MovesOnlyLoss(const Kifu& kifu);

// The per-format readers and writers behind ReadKifu and WriteKifu. KIF and KIFU share one
// reader, which tells the encoding itself, and so do KI2 and KI2U; a writer's text goes
// through a TextOut (kifu/text_out.h), which encodes it and hands it on.
class TextOut;
bool ReadKif(std::streambuf* in, std::size_t chunk, Kifu* kifu, KifuError* error);
bool ReadKi2(std::streambuf* in, std::size_t chunk, Kifu* kifu, KifuError* error);
bool WriteKif(const Kifu& kifu, TextOut* out, KifuError* error, KifuLoss* loss);
// KI2 needs the position before each move for its relative words; it replays the record on a
// board of its own.
bool WriteKi2(const Kifu& kifu, TextOut* out, KifuError* error, KifuLoss* loss);

// A record's start at this position, with its handicap's name when it is one.
KifuStart StartAt(const Kyokumen& position);

// CSA keeps its header, comments, times and end and any start; it has no variations. It is
// read line by line, as KIF is.
bool ReadCsa(std::streambuf* in, std::size_t chunk, Kifu* kifu, KifuError* error);
bool WriteCsa(const Kifu& kifu, TextOut* out, KifuError* error, KifuLoss* loss);
// The same record for plies from the even start, written from the list itself.
bool WriteCsaPlies(const std::vector<Sashite>& plies, TextOut* out, KifuError* error);
// USI keeps the start and the moves ("position startpos moves ...", "position sfen ..."). A
// game is one line, read word by word.
bool ReadUsi(std::streambuf* in, std::size_t chunk, Kifu* kifu, KifuError* error);
bool WriteUsi(const Kifu& kifu, TextOut* out, KifuError* error, KifuLoss* loss);
// The same line for plies from the even start, written from the list itself.
bool WriteUsiPlies(const std::vector<Sashite>& plies, TextOut* out, KifuError* error);
// A SFEN file holds one position: read, it is a record's start with no moves; written, it is
// the position the main line ends in (board, side to move, hands, the number of the next move).
bool ReadSfen(const std::string& bytes, Kifu* kifu, KifuError* error);
bool WriteSfen(const Kifu& kifu, std::string* out, KifuError* error, KifuLoss* loss);
// The same for a game's end position at hand, with the ply whose capture put a king in hand
// last (0 for none), named when a king in hand leaves the position no SFEN form.
bool WriteEndSfen(const Kyokumen& end, int lastKingCapture, std::string* out, KifuError* error);

// Whether a SFEN names the even initial position with Sente to move (any move number).
bool IsEvenStartSfen(const std::string& sfen);

// The plies from the even start, written through WriteKifu; SFEN writes the position of `ban`,
// the board they were replayed on, which stands where they end. CSA and USI, moves alone, are
// written from the plies, without a copy of a million of them into a record first.
bool Export(Format format, const std::vector<Sashite>& plies, const SgBan& ban, std::string* out,
            KifuError* error);
// The same written to a stream in pieces, as WriteKifu writes one.
bool Export(Format format, const std::vector<Sashite>& plies, const SgBan& ban, std::streambuf* out,
            KifuError* error);
// A record read through ReadKifu and replayed on `ban`, as far as it was read.
bool Import(Format format, const std::string& bytes, SgBan* ban, KifuError* error);
