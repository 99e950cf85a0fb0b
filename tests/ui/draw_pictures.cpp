// A command that writes what the board shows, as the window lays it out (Gote's stand, the
// board, Sente's stand), into PNG files, so that a person can look at it:
//   draw_pictures [FOLDER]   (the build folder's tests/ui by default)

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <string>

#include "draw_fixture.h"
#include "ui/sg_draw.h"
#include "ui/sg_flags.h"

namespace {

// Draws in Redraw's order and keeps each picture before the next one covers it.
QImage DrawScene(SgBan& ban) {
  DrawBan();
  DrawBanKoma(ban);
  const QImage board = BitmapImage().copy(0, 0, 352, 362);
  ClearDai();
  DrawMochiKoma(ban, Sente);
  const QImage dai0 = BitmapImage().copy(0, 0, 32, 360);
  ClearDai();
  DrawMochiKoma(ban, Gote);
  const QImage dai1 = BitmapImage().copy(0, 0, 32, 360);

  QImage scene(8 + 32 + 8 + 352 + 8 + 32 + 8, 362 + 16, QImage::Format_RGB32);
  scene.fill(QColor::fromRgb(ColorToRgb(clBtnFace)));
  QPainter painter(&scene);
  painter.drawImage(8, 8, dai1);
  painter.drawImage(48, 8, board);
  painter.drawImage(408, 8, dai0);
  return scene;
}

bool Write(const QImage& picture, const std::string& folder, const char* name) {
  const std::string path = folder + "/" + name;
  if (picture.save(QString::fromStdString(path))) {
    std::printf("%s\n", path.c_str());
    return true;
  }
  std::fprintf(stderr, "draw_pictures: cannot write %s\n", path.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const std::string folder = argc > 1 ? argv[1] : REZO_PICTURE_DIR;

  SgBan ban;
  bool written = Write(DrawScene(ban), folder, "initial.png");

  // The middle game with Sente's promoted silver selected, then a piece in hand selected.
  if (!PlayMiddleGame(&ban) || ban.Turn() != Sente) {
    std::fprintf(stderr, "draw_pictures: the middle game did not play\n");
    return 1;
  }
  sgFlags.SelectBanSquare(MakeSquare(2, 2));
  written = Write(DrawScene(ban), folder, "middle.png") && written;
  sgFlags.SelectDaiIndex(1);
  written = Write(DrawScene(ban), folder, "middle_hand.png") && written;
  sgFlags.ClearDaiSelected();
  return written ? 0 : 1;
}
