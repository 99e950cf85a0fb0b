#include "kifu/formats.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <sstream>

#include "fileio/safe_file.h"
#include "kifu/kqv.h"
#include "kifu/lines.h"
#include "kifu/stream_lines.h"
#include "kifu/text_out.h"
#include "record/teai.h"

namespace {

struct NamedFormat {
  const char* name;
  Format format;
};

constexpr NamedFormat kFormats[] = {
    {"kif", Format::Kif},   {"kifu", Format::Kifu}, {"csa", Format::Csa},  {"usi", Format::Usi},
    {"sfen", Format::Sfen}, {"ki2", Format::Ki2},   {"ki2u", Format::Ki2u}};

// The extension of a file name, lower-cased; empty when the name has none.
std::string Extension(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  const std::size_t slash = path.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string ext = path.substr(dot + 1);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

}  // namespace

bool FormatByName(const std::string& name, Format* format) {
  std::string lower = name;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const NamedFormat& f : kFormats) {
    if (lower == f.name) {
      *format = f.format;
      return true;
    }
  }
  return false;
}

const char* FormatName(Format format) {
  for (const NamedFormat& f : kFormats) {
    if (f.format == format) return f.name;
  }
  return "";
}

bool FormatByExtension(const std::string& path, Format* format) {
  const std::string ext = Extension(path);
  return !ext.empty() && FormatByName(ext, format);
}

bool ImportFormatOf(const std::string& path, Format* format) {
  return FormatByExtension(path, format) && *format != Format::Sfen;
}

bool IsKqvName(const std::string& path) { return Extension(path) == kKqvExtension; }

namespace {

std::size_t VariationCount(const KifuLine& line) {
  std::size_t n = 0;
  for (const auto& [at, lines] : line.variations) {
    for (const KifuLine& v : lines) n += 1 + VariationCount(v);
  }
  return n;
}

}  // namespace

KifuStart StartAt(const Kyokumen& position) {
  KifuStart start;
  start.position = position;
  if (const Teai* teai = TeaiOf(position); teai != nullptr && teai->count > 0)
    start.handicap = std::string(teai->name);
  return start;
}

KifuLoss MovesOnlyLoss(const Kifu& kifu) {
  KifuLoss loss;
  loss.headerLines = kifu.header.size();
  for (const auto& [at, lines] : kifu.main.comments) loss.comments += lines.size();
  loss.variations = VariationCount(kifu.main);
  for (const KifuMove& move : kifu.main.moves) loss.times += move.elapsedMs >= 0 ? 1 : 0;
  loss.times += kifu.main.endElapsedMs >= 0 ? 1 : 0;
  loss.end = kifu.main.end != KifuEnd::None;
  return loss;
}

bool ReadKifu(Format format, const std::string& bytes, Kifu* kifu, KifuError* error) {
  *kifu = Kifu();
  if (format == Format::Sfen) return ReadSfen(bytes, kifu, error);
  TextBuf in(bytes);
  return ReadKifu(format, &in, kifu, error);
}

namespace {

// The whole text of a stream, `chunk` bytes at a time; false with the error at a NUL, which
// ends the read as soon as it comes in.
bool ReadText(std::streambuf* in, std::size_t chunk, std::string* text, KifuError* error) {
  for (;;) {
    const std::size_t had = text->size();
    text->resize(had + chunk);
    const std::streamsize n = in->sgetn(text->data() + had, static_cast<std::streamsize>(chunk));
    text->resize(had + static_cast<std::size_t>(std::max<std::streamsize>(n, 0)));
    if (text->find('\0', had) != std::string::npos) return RejectNul(*text, error);
    if (text->size() < had + chunk) return true;
  }
}

}  // namespace

namespace {

bool ReadInto(Format format, std::streambuf* in, Kifu* kifu, KifuError* error, std::size_t chunk) {
  switch (format) {
    case Format::Kif:
    case Format::Kifu:
      return ReadKif(in, chunk, kifu, error);
    case Format::Ki2:
    case Format::Ki2u:
      return ReadKi2(in, chunk, kifu, error);
    case Format::Csa:
      return ReadCsa(in, chunk, kifu, error);
    case Format::Usi:
      return ReadUsi(in, chunk, kifu, error);
    case Format::Sfen:
      break;
  }
  std::string text;
  return ReadText(in, chunk, &text, error) && ReadSfen(text, kifu, error);
}

// The fewest bytes a move takes in a format: a USI move and its blank ("7g7f "), a CSA one and
// its line end ("+7776FU"), a KIF or KI2 one in Shift_JIS ("1同歩" and its line end, "▲同歩").
std::int64_t FewestBytesPerMove(Format format) {
  switch (format) {
    case Format::Usi:
      return 5;
    case Format::Csa:
      return 8;
    default:
      return 6;
  }
}

// Room for the most moves a file of `size` bytes holds, so that the list of moves never grows
// by copying itself, which holds it twice at once: the room's pages that are never written
// cost no memory. Where the room cannot be had (a limit on address space), the list grows.
void MakeRoom(Format format, std::int64_t size, Kifu* kifu) {
  if (format == Format::Sfen || size <= 0) return;
  try {
    kifu->main.moves.reserve(static_cast<std::size_t>(size / FewestBytesPerMove(format) + 1));
  } catch (const std::exception&) {
  }
}

}  // namespace

bool ReadKifu(Format format, std::streambuf* in, Kifu* kifu, KifuError* error, std::size_t chunk) {
  *kifu = Kifu();
  return ReadInto(format, in, kifu, error, chunk);
}

bool ReadKifuFile(Format format, const std::string& path, Kifu* kifu, KifuError* error,
                  std::string* why) {
  *kifu = Kifu();
  const int fd = OpenRegularFile(path, why);
  if (fd < 0) return false;
  struct stat info;
  if (::fstat(fd, &info) == 0) MakeRoom(format, info.st_size, kifu);
  FileReadBuf in(fd);
  const bool read = ReadInto(format, &in, kifu, error, kReadChunk);
  if (in.Good()) return read;
  *why = std::strerror(in.Error());
  return false;
}

namespace {

bool IsShiftJis(Format format) { return format == Format::Kif || format == Format::Ki2; }

// The record through `out`, handed on to its end.
bool WriteThrough(Format format, const Kifu& kifu, TextOut* out, KifuError* error, KifuLoss* loss) {
  KifuLoss unused;
  if (loss == nullptr) loss = &unused;
  bool written = false;
  switch (format) {
    case Format::Kif:
    case Format::Kifu:
      written = WriteKif(kifu, out, error, loss);
      break;
    case Format::Ki2:
    case Format::Ki2u:
      written = WriteKi2(kifu, out, error, loss);
      break;
    case Format::Csa:
      written = WriteCsa(kifu, out, error, loss);
      break;
    case Format::Usi:
      written = WriteUsi(kifu, out, error, loss);
      break;
    case Format::Sfen: {
      std::string sfen;
      written = WriteSfen(kifu, &sfen, error, loss);
      *out->Text() += sfen;
      break;
    }
  }
  return written && out->Flush(error);
}

// The plies as Export writes them, through `out`.
bool ExportThrough(Format format, const std::vector<Sashite>& plies, const SgBan& ban, TextOut* out,
                   KifuError* error) {
  bool written = false;
  if (format == Format::Sfen) {
    int lastKingCapture = 0;
    for (std::size_t i = 0; i < plies.size(); ++i) {
      if (plies[i].capturesKing) lastKingCapture = static_cast<int>(i) + 1;
    }
    std::string sfen;
    written = WriteEndSfen(ban.Position(), lastKingCapture, &sfen, error);
    *out->Text() += sfen;
  } else if (format == Format::Csa) {
    written = WriteCsaPlies(plies, out, error);
  } else if (format == Format::Usi) {
    written = WriteUsiPlies(plies, out, error);
  } else {
    Kifu kifu;
    kifu.main.moves.reserve(plies.size());
    for (const Sashite& te : plies) kifu.main.moves.push_back({te, -1});
    return WriteThrough(format, kifu, out, error, nullptr);
  }
  return written && out->Flush(error);
}

}  // namespace

bool RefusesPartway(Format format) { return IsShiftJis(format) || format == Format::Ki2u; }

bool WriteKifu(Format format, const Kifu& kifu, std::string* out, KifuError* error,
               KifuLoss* loss) {
  TextOut text(nullptr, IsShiftJis(format));
  if (!WriteThrough(format, kifu, &text, error, loss)) return false;
  *out = text.Take();
  return true;
}

bool WriteKifu(Format format, const Kifu& kifu, std::streambuf* out, KifuError* error,
               KifuLoss* loss) {
  TextOut text(out, IsShiftJis(format));
  return WriteThrough(format, kifu, &text, error, loss);
}

bool Export(Format format, const std::vector<Sashite>& plies, const SgBan& ban, std::string* out,
            KifuError* error) {
  TextOut text(nullptr, IsShiftJis(format));
  if (!ExportThrough(format, plies, ban, &text, error)) return false;
  *out = text.Take();
  return true;
}

bool Export(Format format, const std::vector<Sashite>& plies, const SgBan& ban, std::streambuf* out,
            KifuError* error) {
  TextOut text(out, IsShiftJis(format));
  return ExportThrough(format, plies, ban, &text, error);
}

bool Import(Format format, const std::string& bytes, SgBan* ban, KifuError* error) {
  Kifu kifu;
  const bool read = ReadKifu(format, bytes, &kifu, error);
  ReplayKifu(kifu, ban);
  return read;
}
