#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "record/sashite.h"
#include "rules/sg_ban.h"

// The record formats other shogi programs read and write. Every writer takes the replayed
// plies (and, for SFEN, the final position); every reader starts from the even initial
// position and makes each ply on the board through SgBan::Move and SgBan::Drop.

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
};

// Writers. False, with `out` as it was, when a ply has no form in the format.
bool WriteKif(const std::vector<Sashite>& plies, bool shiftJis, std::string* out, KifuError* error);
// KI2 needs the position before each ply for its relative words; it replays the plies.
bool WriteKi2(const std::vector<Sashite>& plies, bool shiftJis, std::string* out, KifuError* error);
void WriteCsa(const std::vector<Sashite>& plies, std::string* out);
bool WriteUsi(const std::vector<Sashite>& plies, std::string* out, KifuError* error);
// The final position: board, side to move, hands and the number of the next move.
bool WriteSfen(const SgBan& ban, const std::vector<Sashite>& plies, std::string* out,
               KifuError* error);

// Readers. The board is reset first; false at the first line that does not parse or ply the
// board refuses, the board then holding the plies made before it.
bool ReadKif(const std::string& bytes, SgBan* ban, KifuError* error);
bool ReadKi2(const std::string& bytes, SgBan* ban, KifuError* error);
bool ReadCsa(const std::string& bytes, SgBan* ban, KifuError* error);
bool ReadUsi(const std::string& bytes, SgBan* ban, KifuError* error);

// Whether a SFEN names the even initial position with Sente to move (any move number).
bool IsEvenStartSfen(const std::string& sfen);

bool Export(Format format, const std::vector<Sashite>& plies, const SgBan& ban, std::string* out,
            KifuError* error);
// KIF and KIFU share one reader, which tells the encoding itself, and so do KI2 and KI2U. SFEN has
// no moves to read.
bool Import(Format format, const std::string& bytes, SgBan* ban, KifuError* error);
