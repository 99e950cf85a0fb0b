#include "kifu/formats.h"

#include <cctype>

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

bool Export(Format format, const std::vector<Sashite>& plies, const SgBan& ban, std::string* out,
            KifuError* error) {
  switch (format) {
    case Format::Kif:
      return WriteKif(plies, true, out, error);
    case Format::Kifu:
      return WriteKif(plies, false, out, error);
    case Format::Ki2:
      return WriteKi2(plies, true, out, error);
    case Format::Ki2u:
      return WriteKi2(plies, false, out, error);
    case Format::Csa:
      WriteCsa(plies, out);
      return true;
    case Format::Usi:
      return WriteUsi(plies, out, error);
    case Format::Sfen:
      return WriteSfen(ban, plies, out, error);
  }
  return false;
}

bool Import(Format format, const std::string& bytes, SgBan* ban, KifuError* error) {
  switch (format) {
    case Format::Kif:
    case Format::Kifu:
      return ReadKif(bytes, ban, error);
    case Format::Ki2:
    case Format::Ki2u:
      return ReadKi2(bytes, ban, error);
    case Format::Csa:
      return ReadCsa(bytes, ban, error);
    case Format::Usi:
      return ReadUsi(bytes, ban, error);
    case Format::Sfen:
      break;
  }
  error->reason = "a SFEN holds a position, not the moves from the even start";
  return false;
}
