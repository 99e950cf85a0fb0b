// A command that writes what the board shows, as the window lays it out (Gote's stand, the
// board, Sente's stand), into PNG files, so that a person can look at it, at device pixel ratio
// 1 (NAME.png) and 2 (NAME@2x.png), and the whole window with the middle game in Japanese and in
// English (window.png, window-en.png):
//   draw_pictures [FOLDER]   (the build folder's tests/ui by default)

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <string>

#include <QMainWindow>
#include <QTest>
#include <QWidget>

#include "draw_fixture.h"
#include "fileio/safe_file.h"
#include "record/sg_record.h"
#include "tk/forms.h"
#include "ui/sg_draw.h"
#include "ui/sg_flags.h"
#include "ui/sg_lang.h"
#include "ui/sg_main.h"

namespace {

// Draws in Redraw's order at a device pixel ratio and keeps each picture before the next one
// covers it.
QImage DrawScene(SgBan& ban, double ratio) {
  sgFlags.Bitmap()->SetPixelRatio(ratio);
  const auto device = [ratio](int logical) { return DevicePixel(logical, ratio); };
  DrawBan();
  DrawBanKoma(ban);
  const QImage board = BitmapImage().copy(0, 0, device(352), device(362));
  ClearDai();
  DrawMochiKoma(ban, sgFlags.BottomSide());
  const QImage dai0 = BitmapImage().copy(0, 0, device(32), device(360));
  ClearDai();
  DrawMochiKoma(ban, OtherSide(sgFlags.BottomSide()));
  const QImage dai1 = BitmapImage().copy(0, 0, device(32), device(360));

  QImage scene(device(8 + 32 + 8 + 352 + 8 + 32 + 8), device(362 + 16), QImage::Format_RGB32);
  scene.fill(QColor::fromRgb(ColorToRgb(clBtnFace)));
  QPainter painter(&scene);
  painter.drawImage(device(8), device(8), dai1);
  painter.drawImage(device(48), device(8), board);
  painter.drawImage(device(408), device(8), dai0);
  return scene;
}

// Writes the scene at ratio 1 as NAME.png and at ratio 2 as NAME@2x.png.
bool Write(SgBan& ban, const std::string& folder, const char* name) {
  bool written = true;
  for (const double ratio : {1.0, 2.0}) {
    const std::string path = folder + "/" + name + (ratio == 1 ? "" : "@2x") + ".png";
    if (DrawScene(ban, ratio).save(QString::fromStdString(path))) {
      std::printf("%s\n", path.c_str());
    } else {
      std::fprintf(stderr, "draw_pictures: cannot write %s\n", path.c_str());
      written = false;
    }
  }
  return written;
}

// The main window with `ban`'s game opened and Sente's promoted silver picked up, in
// `language`, as NAME.png. The window keeps no settings here: nothing reaches the user's.
bool WriteWindow(const SgBan& ban, SgLanguage language, const std::string& folder,
                 const char* name) {
  std::string record;
  const std::string game = folder + "/window-game.kqv";
  if (!RecordText(ban, &record) || !WriteFileSafely(game, record)) return false;
  SetLanguage(language);
  TSgMainForm form;
  form.Show();
  if (!QTest::qWaitForWindowExposed(form.Window())) return false;
  form.OpenFile(game);
  std::remove(game.c_str());
  form.SetCaption("REzo");
  sgFlags.SelectBanSquare(MakeSquare(2, 2));
  form.Ban->Widget()->repaint();
  QApplication::processEvents();
  const std::string path = folder + "/" + name + ".png";
  if (!form.Window()->grab().toImage().save(QString::fromStdString(path))) {
    std::fprintf(stderr, "draw_pictures: cannot write %s\n", path.c_str());
    return false;
  }
  std::printf("%s\n", path.c_str());
  sgFlags.ClearBanSelected();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const std::string folder = argc > 1 ? argv[1] : REZO_PICTURE_DIR;

  SgBan ban;
  bool written = Write(ban, folder, "initial");

  // The middle game with Sente's promoted silver selected, then a piece in hand selected.
  if (!PlayMiddleGame(&ban) || ban.Turn() != Sente) {
    std::fprintf(stderr, "draw_pictures: the middle game did not play\n");
    return 1;
  }
  sgFlags.SelectBanSquare(MakeSquare(2, 2));
  written = Write(ban, folder, "middle") && written;
  sgFlags.SelectDaiIndex(1);
  written = Write(ban, folder, "middle_hand") && written;
  sgFlags.ClearDaiSelected();
  // The same game turned round, with its last move marked.
  sgFlags.SetFlipped(true);
  sgFlags.SetMarksLastMove(true);
  written = Write(ban, folder, "middle_flipped") && written;
  sgFlags.SetFlipped(false);
  sgFlags.SetMarksLastMove(false);

  Application->Initialize(argc, argv);
  written = WriteWindow(ban, SgLanguage::Japanese, folder, "window") && written;
  written = WriteWindow(ban, SgLanguage::English, folder, "window-en") && written;
  Application->SetCatalogues({});
  return written ? 0 : 1;
}
