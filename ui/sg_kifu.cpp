#include "ui/sg_kifu.h"

#include <vector>

#include "kifu/kqv.h"
#include "ui/sg_file.h"
#include "ui/sg_lang.h"

namespace {

struct FilterRow {
  const char* label;              // as designed, shown through Tr
  std::vector<RecordKind> kinds;  // none: every file
};

RecordKind Kqv() { return {}; }
RecordKind Kind(Format format) { return {false, format}; }

const std::vector<FilterRow>& OpenRows() {
  static const std::vector<FilterRow> rows = {
      {TrMark("SgKifu", "QV軽視"), {Kqv()}},
      {TrMark("SgKifu", "KIF形式"), {Kind(Format::Kif), Kind(Format::Kifu)}},
      {TrMark("SgKifu", "KI2形式"), {Kind(Format::Ki2), Kind(Format::Ki2u)}},
      {TrMark("SgKifu", "CSA形式"), {Kind(Format::Csa)}},
      {TrMark("SgKifu", "USI形式"), {Kind(Format::Usi)}},
      {TrMark("SgKifu", "すべての棋譜"),
       {Kqv(), Kind(Format::Kif), Kind(Format::Kifu), Kind(Format::Ki2), Kind(Format::Ki2u),
        Kind(Format::Csa), Kind(Format::Usi)}},
      {TrMark("SgKifu", "すべてのファイル"), {}},
  };
  return rows;
}

// One kind per row: the row's kind is what Save writes under that filter.
const std::vector<FilterRow>& SaveRows() {
  static const std::vector<FilterRow> rows = {
      {TrMark("SgKifu", "QV形式"), {Kqv()}},
      {TrMark("SgKifu", "KIF形式 (Shift_JIS)"), {Kind(Format::Kif)}},
      {TrMark("SgKifu", "KIFU形式 (UTF-8)"), {Kind(Format::Kifu)}},
      {TrMark("SgKifu", "KI2形式 (Shift_JIS)"), {Kind(Format::Ki2)}},
      {TrMark("SgKifu", "CSA形式"), {Kind(Format::Csa)}},
  };
  return rows;
}

// A format's name is also its file name extension.
std::string Pattern(const RecordKind& kind) {
  return std::string("*.") + (kind.kqv ? kKqvExtension : FormatName(kind.format));
}

std::string Filter(const std::vector<FilterRow>& rows) {
  std::string filter;
  for (const FilterRow& row : rows) {
    if (!filter.empty()) filter += '|';
    filter += Tr("SgKifu", row.label) + '|';
    if (row.kinds.empty()) filter += '*';
    for (std::size_t i = 0; i < row.kinds.size(); ++i)
      filter += (i > 0 ? ";" : "") + Pattern(row.kinds[i]);
  }
  return filter;
}

}  // namespace

std::string OpenFilter() { return Filter(OpenRows()); }

std::string SaveFilter() { return Filter(SaveRows()); }

RecordKind SaveKindOf(const std::string& path, int filterIndex) {
  if (IsKqvName(path)) return Kqv();
  Format format;
  if (FormatByExtension(path, &format)) return Kind(format);
  const std::vector<FilterRow>& rows = SaveRows();
  if (filterIndex < 1 || filterIndex > static_cast<int>(rows.size())) return Kqv();
  return rows[filterIndex - 1].kinds.front();
}

bool KifuText(const SgBan& ban, Format format, std::string* text) {
  std::string record;
  if (!RecordText(ban, &record)) return false;
  KqvReport report;
  std::vector<Sashite> plies;
  KifuError error;
  return ExportKqv(record, format, text, &report, &plies, &error);
}

KifuRead ReadKifuFile(const std::string& path, SgBan* trial, int* stopped) {
  Format format;
  std::string bytes;
  if (!ImportFormatOf(path, &format) || !ReadRegularFile(path, &bytes)) return KifuRead::Refused;
  KifuError error;
  if (Import(format, bytes, trial, &error)) return KifuRead::Whole;
  // A ply the board refused has a number; a line that does not parse has none. Refused at the
  // first ply, there is nothing to open.
  if (error.ply <= 1) return KifuRead::Refused;
  *stopped = error.ply;
  return KifuRead::Partial;
}
