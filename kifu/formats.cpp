#include "kifu/formats.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <sstream>

#include "fileio/safe_file.h"
#include "kifu/kqv.h"
#include "kifu/lines.h"
#include "kifu/stream_lines.h"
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
  switch (format) {
    case Format::Kif:
    case Format::Kifu:
    case Format::Ki2:
    case Format::Ki2u: {
      TextBuf in(bytes);
      return ReadKifu(format, &in, kifu, error);
    }
    case Format::Csa:
      return ReadCsa(bytes, kifu, error);
    case Format::Usi:
      return ReadUsi(bytes, kifu, error);
    case Format::Sfen:
      return ReadSfen(bytes, kifu, error);
  }
  return false;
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

bool ReadKifu(Format format, std::streambuf* in, Kifu* kifu, KifuError* error, std::size_t chunk) {
  *kifu = Kifu();
  if (format == Format::Kif || format == Format::Kifu) return ReadKif(in, chunk, kifu, error);
  if (format == Format::Ki2 || format == Format::Ki2u) return ReadKi2(in, chunk, kifu, error);
  std::string text;
  return ReadText(in, chunk, &text, error) && ReadKifu(format, text, kifu, error);
}

bool ReadKifuFile(Format format, const std::string& path, Kifu* kifu, KifuError* error,
                  std::string* why) {
  *kifu = Kifu();
  const int fd = OpenRegularFile(path, why);
  if (fd < 0) return false;
  FileReadBuf in(fd);
  const bool read = ReadKifu(format, &in, kifu, error);
  if (in.Good()) return read;
  *why = std::strerror(in.Error());
  return false;
}

bool WriteKifu(Format format, const Kifu& kifu, std::string* out, KifuError* error,
               KifuLoss* loss) {
  KifuLoss unused;
  if (loss == nullptr) loss = &unused;
  switch (format) {
    case Format::Kif:
    case Format::Kifu:
      return WriteKif(kifu, format == Format::Kif, out, error, loss);
    case Format::Ki2:
    case Format::Ki2u:
      return WriteKi2(kifu, format == Format::Ki2, out, error, loss);
    case Format::Csa:
      return WriteCsa(kifu, out, error, loss);
    case Format::Usi:
      return WriteUsi(kifu, out, error, loss);
    case Format::Sfen:
      return WriteSfen(kifu, out, error, loss);
  }
  return false;
}

bool Export(Format format, const std::vector<Sashite>& plies, const SgBan& ban, std::string* out,
            KifuError* error) {
  if (format == Format::Sfen) {
    int lastKingCapture = 0;
    for (std::size_t i = 0; i < plies.size(); ++i) {
      if (plies[i].capturesKing) lastKingCapture = static_cast<int>(i) + 1;
    }
    return WriteEndSfen(ban.Position(), lastKingCapture, out, error);
  }
  if (format == Format::Csa) return WriteCsaPlies(plies, out, error);
  if (format == Format::Usi) return WriteUsiPlies(plies, out, error);
  Kifu kifu;
  kifu.main.moves.reserve(plies.size());
  for (const Sashite& te : plies) kifu.main.moves.push_back({te, -1});
  return WriteKifu(format, kifu, out, error, nullptr);
}

bool Import(Format format, const std::string& bytes, SgBan* ban, KifuError* error) {
  Kifu kifu;
  const bool read = ReadKifu(format, bytes, &kifu, error);
  ReplayKifu(kifu, ban);
  return read;
}
