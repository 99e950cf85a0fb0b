#include "draw_fixture.h"

#include "ui/sg_flags.h"

QRgb Rgb(TColor color) { return ColorToRgb(color) & 0xFFFFFF; }

const QImage& BitmapImage() { return sgFlags.Bitmap()->Image(); }

QRgb PixelAt(int x, int y) { return BitmapImage().pixel(x, y) & 0xFFFFFF; }

void FillBitmap(TColor color) {
  TBitmap* bitmap = sgFlags.Bitmap();
  bitmap->Canvas()->Brush()->SetColor(color);
  bitmap->Canvas()->FillRect(Rect(0, 0, bitmap->Width(), bitmap->Height()));
}

namespace {

template <class Match>
QRect BoxOf(const QImage& image, const QRect& region, Match match) {
  QRect box;
  for (int y = region.top(); y <= region.bottom(); ++y) {
    for (int x = region.left(); x <= region.right(); ++x) {
      if (match(image.pixel(x, y) & 0xFFFFFF)) box |= QRect(x, y, 1, 1);
    }
  }
  return box;
}

}  // namespace

QRect InkBox(const QImage& image, const QRect& region, TColor background) {
  const QRgb rgb = Rgb(background);
  return BoxOf(image, region, [rgb](QRgb p) { return p != rgb; });
}

QRect ColorBox(const QImage& image, const QRect& region, TColor color) {
  const QRgb rgb = Rgb(color);
  return BoxOf(image, region, [rgb](QRgb p) { return p == rgb; });
}

Koma* AddTestKoma(SgBan* ban, KomaKind kind, SquareIndex square, Side owner, bool promoted) {
  Koma* koma = NewKoma(kind, square, owner);
  koma->Promote(promoted);
  ban->AddKoma(koma);
  return koma;
}

namespace {

struct Step {
  int fromX, fromY;  // fromX < 0: a drop of kind `drop`
  int toX, toY;
  bool promote;
  KomaKind drop;
};

constexpr Step Go(int fx, int fy, int tx, int ty, bool promote = false) {
  return {fx, fy, tx, ty, promote, OU};
}
constexpr Step Put(KomaKind kind, int tx, int ty) { return {-1, -1, tx, ty, false, kind}; }

}  // namespace

bool PlayMiddleGame(SgBan* ban) {
  const Step steps[] = {
      Go(6, 6, 6, 5),       Go(2, 2, 2, 3),       Go(7, 7, 1, 1, true),  // bishop trade
      Go(2, 0, 1, 1),       Go(2, 6, 2, 5),       Go(6, 2, 6, 3),
      Go(2, 5, 2, 4),       Go(6, 3, 6, 4),       Go(2, 4, 2, 3),        // pawns take pawns
      Go(6, 4, 6, 5),       Go(2, 3, 2, 2, true), Go(6, 5, 6, 6, true),  // both make tokin
      Go(2, 2, 2, 1),       Go(7, 0, 6, 2),       Go(1, 7, 2, 7),
      Go(6, 2, 5, 4),       Go(2, 7, 2, 2, true),                  // dragon
      Go(5, 4, 4, 6, true),                                        // Gote's promoted knight
      Go(2, 2, 1, 1),       Go(8, 2, 8, 3),       Go(1, 1, 0, 0),  // dragon takes silver, lance
      Go(8, 3, 8, 4),       Put(GI, 2, 3),        Go(8, 4, 8, 5),
      Go(2, 3, 2, 2, true),  // promoted silver
      Go(8, 5, 8, 6),       Put(KY, 0, 3),        Go(6, 0, 6, 1),
      Go(0, 3, 0, 2, true),  // promoted lance
      Go(5, 0, 5, 1),
  };
  for (const Step& s : steps) {
    const SquareIndex to = MakeSquare(s.toX, s.toY);
    const bool done = s.fromX < 0 ? ban->Drop(ban->MochiIndexOfKind(s.drop), to)
                                  : ban->Move(MakeSquare(s.fromX, s.fromY), to, s.promote);
    if (!done) return false;
  }
  return true;
}
