#include "ui/sg_main.h"

#include <QByteArray>
#include <QSaveFile>
#include <QString>
#include <fstream>
#include <sstream>

#include "ui/sg_draw.h"
#include "ui/sg_flags.h"

TSgMainForm* SgMainForm = nullptr;

namespace {

constexpr char kAboutText[] = "REzo Version 0.10 Copyright (C) 2026 the REzo developers";
constexpr char kAboutTitle[] = "REzo for Windows";
constexpr char kLoaded[] = "棋譜を読み込みました";
constexpr char kLoadFailed[] = "棋譜を読み込めませんでした";
constexpr char kSaved[] = "棋譜を保存しました";
constexpr char kSaveFailed[] = "棋譜を保存できませんでした";

}  // namespace

bool WriteFileSafely(const std::string& path, const std::string& data) {
  QSaveFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly)) return false;
  // commit() alone is not trusted: it has been seen to succeed after writes failed on a full
  // disk, so every step is checked and the temporary file is dropped on the first failure.
  const auto size = static_cast<qint64>(data.size());
  const bool written =
      file.write(data.data(), size) == size && file.flush() && file.error() == QFileDevice::NoError;
  if (!written) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

TSgMainForm::TSgMainForm() { LoadDesign(); }

TSgMainForm::~TSgMainForm() = default;

void TSgMainForm::NewGame() {
  sgFlags.ClearBanSelected();
  sgBan.Clear();
  sgBan.Init();
}

void TSgMainForm::UndoMove() {
  sgBan.Undo();
  sgFlags.ClearBanSelected();
  Redraw();
}

void TSgMainForm::Redraw() {
  // Drawn in the device pixels of the screen the board is on, so the copies stay sharp.
  sgFlags.Bitmap()->SetPixelRatio(Ban->Canvas()->PixelRatio());
  DrawBan();
  DrawBanKoma(sgBan);
  CopyBan(Ban);
  ClearDai();
  DrawMochiKoma(sgBan, Sente);
  CopyDai(Dai0);
  ClearDai();
  DrawMochiKoma(sgBan, Gote);
  CopyDai(Dai1);
  TurnLabel->SetCaption(TurnText(sgBan));
  ShowStatusText(StatusBar1, TurnStatusText(sgBan));
}

void TSgMainForm::BanPaint(TObject*) { Redraw(); }

void TSgMainForm::KN1Click(TObject*) {
  NewGame();
  Redraw();
  ShowStatusText(StatusBar1, "");
}

void TSgMainForm::KB1Click(TObject*) { UndoMove(); }

void TSgMainForm::K1Click(TObject*) { UndoMove(); }

// Cancel leaves the picture alone: the highlight stays until the next redraw.
void TSgMainForm::K3Click(TObject*) { sgFlags.ClearBanSelected(); }

void TSgMainForm::KA1Click(TObject*) { Application->MessageBox(kAboutText, kAboutTitle, MB_OK); }

void TSgMainForm::ExitX1Click(TObject*) { Close(); }

void TSgMainForm::K4Click(TObject*) {
  if (!OpenDialog1->Execute()) return;
  const std::string path = OpenDialog1->FileName();
  std::ifstream in(path);
  // A file that cannot be read must not cost the game in progress.
  if (!in.is_open()) {
    ShowStatusText(StatusBar1, kLoadFailed);
    return;
  }
  const bool loaded = sgBan.Load(in);
  sgFlags.ClearBanSelected();
  Redraw();
  if (!loaded) {
    ShowStatusText(StatusBar1, kLoadFailed);
    return;
  }
  SetCaption(path);
  ShowStatusText(StatusBar1, kLoaded);
}

void TSgMainForm::KS1Click(TObject*) {
  if (!SaveDialog1->Execute()) return;
  const std::string path = SaveDialog1->FileName();
  std::ostringstream record;
  if (!sgBan.Save(record) || !WriteFileSafely(path, record.str())) {
    ShowStatusText(StatusBar1, kSaveFailed);
    return;
  }
  ShowStatusText(StatusBar1, kSaved);
  SetCaption(path);
}
