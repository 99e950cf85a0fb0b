#include "ui/sg_kifu.h"

#include <vector>

#include "kifu/kqv.h"
#include "kifu/sniff.h"
#include "record/game_kifu.h"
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

// One kind per row: the row's kind is what Save writes under that filter. The first row is the
// board's own record, which holds only games from the even start.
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

std::string Filter(const std::vector<FilterRow>& rows, std::size_t from = 0) {
  std::string filter;
  for (std::size_t r = from; r < rows.size(); ++r) {
    const FilterRow& row = rows[r];
    if (!filter.empty()) filter += '|';
    filter += Tr("SgKifu", row.label) + '|';
    if (row.kinds.empty()) filter += '*';
    for (std::size_t i = 0; i < row.kinds.size(); ++i)
      filter += (i > 0 ? ";" : "") + Pattern(row.kinds[i]);
  }
  return filter;
}

// A .kqv is replayed as SgBan::Load replays it, refused entries skipped; the record of the game
// is then the moves made. Where the stream fails, the record tool's replay says where.
void ReadKqv(bool read, const std::string& bytes, SgBan* trial, RecordRead* out) {
  if (read) {
    out->kifu = GameKifu(Kifu(), *trial);
    out->result = KifuRead::Whole;
    return;
  }
  if (!out->why.empty()) return;
  SgBan replay;
  KqvReport report;
  std::vector<Sashite> plies;
  ReplayKqv(bytes, &replay, &report, &plies, false);
  out->error.line = report.failLine;
  out->error.text = report.found;
  out->error.reason = "stream failed: expected " + report.expected;
}

// A record of another format: read into a Kifu (from a file as a stream), then played on the trial
// board from its start, every move checked as a click is. The reader refuses a move the rules
// refuse, so the board only confirms the moves read; a refused move makes the read Partial when
// moves came before it.
void PlayRead(bool whole, SgBan* trial, RecordRead* out) {
  const KifuReplay replay = ReplayKifu(out->kifu, trial);
  if (!replay.whole) {
    // A move read that the board refuses stops the record there, with the board's reason.
    const Sashite& te = out->kifu.main.moves[replay.made].te;
    out->error = KifuError();
    out->error.ply = trial->MoveCount() + 1;
    out->error.refusal = te.IsDrop() ? CheckBanDrop(*trial, te.kind, te.to)
                                     : CheckBanMove(*trial, te.from, te.to, te.promote);
    out->error.reason = RefusalText(out->error.refusal);
    out->kifu.main.moves.resize(replay.made);
    out->result = replay.made > 0 ? KifuRead::Partial : KifuRead::Refused;
    return;
  }
  if (whole) {
    out->result = KifuRead::Whole;
  } else if (out->error.ply > 0 && !out->kifu.main.moves.empty()) {
    out->result = KifuRead::Partial;
  }
}

}  // namespace

std::string OpenFilter() { return Filter(OpenRows()); }

std::string SaveFilter(bool kqv) { return Filter(SaveRows(), kqv ? 0 : 1); }

RecordKind SaveKindOf(const std::string& path, int filterIndex, bool kqv) {
  if (IsKqvName(path)) return Kqv();
  Format format;
  if (FormatByExtension(path, &format)) return Kind(format);
  const std::vector<FilterRow>& rows = SaveRows();
  const int row = filterIndex - 1 + (kqv ? 0 : 1);
  if (row < 0 || row >= static_cast<int>(rows.size())) return kqv ? Kqv() : Kind(Format::Kif);
  return rows[row].kinds.front();
}

void ReadRecordAt(const std::string& path, SgBan* trial, RecordRead* read) {
  Format format;
  std::string bytes;
  if (!ImportFormatOf(path, &format)) {
    // Streamed, as a long .kqv is read; its bytes are needed only to say where it failed.
    const bool loaded = ReadRecordFile(path, trial, &read->why);
    if (!loaded && read->why.empty()) ReadRegularFile(path, &bytes, &read->why);
    return ReadKqv(loaded, bytes, trial, read);
  }
  const bool whole = ReadKifuFile(format, path, &read->kifu, &read->error, &read->why);
  if (read->why.empty()) PlayRead(whole, trial, read);
}

void ReadRecordText(const std::string& text, SgBan* trial, RecordRead* read) {
  const TextFormat found = FormatOfText(text);
  if (found.kqv) return ReadKqv(ReadRecordBytes(text, trial), text, trial, read);
  PlayRead(ReadKifu(found.format, text, &read->kifu, &read->error), trial, read);
}

bool RecordTextOf(const Kifu& record, const SgBan* end, const RecordKind& kind, std::string* text,
                  KifuError* error, KifuLoss* loss) {
  if (!kind.kqv) return WriteKifu(kind.format, record, text, error, loss);
  // The board's own record is written from a board, byte for byte as it always was.
  if (!record.IsEvenStart()) {
    error->reason = "a .kqv holds only games from the even start";
    return false;
  }
  if (end != nullptr) return RecordText(*end, text);
  SgBan line;
  ReplayKifu(record, &line);
  return RecordText(line, text);
}

bool Lossless(const KifuLoss& loss) {
  return loss.comments == 0 && loss.variations == 0 && loss.times == 0 && loss.headerLines == 0 &&
         !loss.start && !loss.end;
}
