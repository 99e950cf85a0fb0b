#include "tk/font.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <memory>
#include <string_view>
#include <tuple>
#include <utility>

#include "tk/pixel_ratio.h"

struct FontObject {
  LOGFONTA record;
};

namespace {

constexpr int kPixelsPerInch = 96;
constexpr int kPointsPerInch = 72;
const char kDefaultFace[] = "ＭＳ Ｐゴシック";
constexpr int kDefaultHeight = -12;
constexpr int kBoldWeight = 600;  // record weights from here up are drawn bold

int liveFonts = 0;

// a * b / c rounded to the nearest integer, halves away from zero.
int MulDiv(int a, int b, int c) {
  const long long n = static_cast<long long>(a) * b;
  const long long q = (std::llabs(n) * 2 + std::llabs(c)) / (2LL * std::llabs(c));
  return static_cast<int>(((n < 0) != (c < 0)) ? -q : q);
}

bool Installed(const QString& family) { return QFontDatabase::hasFamily(family); }

std::string FirstInstalled(std::initializer_list<const char*> faces) {
  for (const char* face : faces) {
    if (Installed(QString::fromUtf8(face))) return face;
  }
  return *faces.begin();
}

bool IsMincho(const std::string& face) {
  return face.find("明朝") != std::string::npos || face.find("Mincho") != std::string::npos ||
         face.find("MINCHO") != std::string::npos || face.find("mincho") != std::string::npos;
}

bool HasBoldFace(const QString& family) {
  for (const QString& style : QFontDatabase::styles(family)) {
    if (QFontDatabase::weight(family, style) >= QFont::DemiBold) return true;
  }
  return false;
}

// The IPA faces have no bold face; Qt would embolden them by smearing, which blots small kanji,
// so bold text prefers a face with a drawn bold.
std::string MapUncached(const std::string& face, bool bold) {
  if (!face.empty() && Installed(QString::fromUtf8(face.c_str()))) return face;
  const bool mincho = IsMincho(face);
  const char* boldFace = mincho ? "Noto Serif CJK JP" : "Noto Sans CJK JP";
  if (bold && HasBoldFace(QString::fromUtf8(boldFace))) return boldFace;
  if (mincho) return FirstInstalled({"IPAPMincho", "Noto Serif CJK JP", "IPAMincho"});
  return FirstInstalled({"IPAPGothic", "Noto Sans CJK JP", "IPAGothic"});
}

// What a font is drawn from, whether described by fields or by a font record. A key that is
// looked up only views its face; the keys kept in the cache own theirs.
struct FontDesc {
  std::string_view face;
  int height;
  int weight;
  bool italic;
  bool underline;
  bool strikeOut;

  auto Key() const { return std::tie(face, height, weight, italic, underline, strikeOut); }
};

struct KeptDesc {
  KeptDesc(const FontDesc& d, double ratio) : face(d.face), desc(d), ratio(ratio) {
    desc.face = face;
  }
  KeptDesc(const KeptDesc&) = delete;
  KeptDesc& operator=(const KeptDesc&) = delete;

  std::string face;
  FontDesc desc;  // views `face`
  double ratio;
};

// Orders kept keys and looked-up ones alike, so a lookup copies no face name.
struct DescOrder {
  using is_transparent = void;
  template <class A, class B>
  bool operator()(const A& a, const B& b) const {
    return std::make_tuple(View(a).Key(), Ratio(a)) < std::make_tuple(View(b).Key(), Ratio(b));
  }
  static FontDesc View(const std::pair<FontDesc, double>& k) { return k.first; }
  static FontDesc View(const std::unique_ptr<KeptDesc>& k) { return k->desc; }
  static double Ratio(const std::pair<FontDesc, double>& k) { return k.second; }
  static double Ratio(const std::unique_ptr<KeptDesc>& k) { return k->ratio; }
};

QFont BaseFont(const FontDesc& desc, int pixelSize) {
  QFont font(QString::fromUtf8(MapFaceName(std::string(desc.face), desc.weight).c_str()));
  font.setPixelSize(std::max(1, pixelSize));
  font.setWeight(desc.weight >= kBoldWeight ? QFont::Bold : QFont::Normal);
  font.setItalic(desc.italic);
  font.setUnderline(desc.underline);
  font.setStrikeOut(desc.strikeOut);
  font.setStyleStrategy(QFont::NoAntialias);
  font.setKerning(false);
  return font;
}

// The Noto CJK faces report line spacing (about 1.45 em) where the faces they stand in for
// report their em box; their cell is the ideographic em box, whose bottom lies 0.12 em below
// the baseline.
bool HasEmBoxCell(const QFont& font) {
  return font.family().startsWith(QLatin1String("Noto Serif CJK")) ||
         font.family().startsWith(QLatin1String("Noto Sans CJK"));
}

int CellHeight(const QFont& font) { return CellOf(font).height; }

// The largest pixel size whose character cell is not above `cell`.
int PixelSizeForCell(const FontDesc& desc, int cell) {
  int size = cell;
  while (size > 1 && CellHeight(BaseFont(desc, size)) > cell) --size;
  return size;
}

// The logical font at a device pixel ratio: the same face at the scaled pixel size. Above ratio
// 1 the glyphs are smoothed in grey as the desktop's own text is; a glyph of 28 pixels or so has
// room for it, where a 14-pixel glyph only turns blurred. No subpixel (coloured) smoothing: the
// stands turn half their texts over, which would swap its colour fringes.
const QFont::StyleStrategy kSmoothed =
    QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias);

QFont ScaledFont(QFont font, double ratio) {
  font.setPixelSize(std::max(1, DevicePixel(font.pixelSize(), ratio)));
  if (ratio > 1) font.setStyleStrategy(kSmoothed);
  return font;
}

// Building a font and measuring its cell asks the font database, so each description is resolved
// once per ratio and kept for the program's life.
const QFont& ResolveFont(const FontDesc& desc, double ratio) {
  static std::map<std::unique_ptr<KeptDesc>, QFont, DescOrder> cache;
  auto it = cache.find(std::make_pair(desc, ratio));
  if (it != cache.end()) return it->second;
  QFont font;
  if (ratio != 1) {
    font = ScaledFont(ResolveFont(desc, 1), ratio);
  } else {
    int pixels = 12;
    if (desc.height < 0) pixels = -desc.height;
    if (desc.height > 0) pixels = PixelSizeForCell(desc, desc.height);
    font = BaseFont(desc, pixels);
  }
  return cache.emplace(std::make_unique<KeptDesc>(desc, ratio), std::move(font)).first->second;
}

}  // namespace

CellMetrics CellOf(const QFont& font) {
  if (HasEmBoxCell(font)) {
    const int em = font.pixelSize();
    return {em, em - em * 12 / 100};
  }
  const QFontMetrics m(font);
  return {m.ascent() + m.descent(), m.ascent()};
}

HFONT CreateFontIndirectA(const LOGFONTA* record) {
  if (!record) return nullptr;
  auto* font = new FontObject{*record};
  font->record.lfFaceName[LF_FACESIZE - 1] = '\0';
  ++liveFonts;
  return font;
}

void DeleteObject(HFONT font) {
  if (!font) return;
  --liveFonts;
  delete font;
}

int LiveFontObjects() { return liveFonts; }

std::string MapFaceName(const std::string& face, int weight) {
  static std::map<std::pair<std::string, bool>, std::string> cache;
  const std::pair<std::string, bool> key(face, weight >= kBoldWeight);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  return cache.emplace(key, MapUncached(key.first, key.second)).first->second;
}

// TFont

TFont::TFont() : name(kDefaultFace), height(kDefaultHeight) {}

TFont::~TFont() { DropHandle(); }

void TFont::DropHandle() {
  DeleteObject(handle);
  handle = nullptr;
  resolved = nullptr;
}

void TFont::SetName(const std::string& face) {
  DropHandle();
  name = face;
}

int TFont::Size() const { return -MulDiv(height, kPointsPerInch, kPixelsPerInch); }

void TFont::SetSize(int points) { SetHeight(-MulDiv(points, kPixelsPerInch, kPointsPerInch)); }

void TFont::SetHeight(int h) {
  DropHandle();
  height = h;
}

void TFont::SetStyle(TFontStyles s) {
  DropHandle();
  style = s;
}

void TFont::SetCharset(std::uint8_t c) {
  DropHandle();
  charset = c;
}

void TFont::SetHandle(HFONT h) {
  if (h == handle) return;
  DropHandle();
  handle = h;
}

QFont TFont::ToQFont(double ratio) const { return Resolved(ratio); }

const QFont& TFont::Resolved(double ratio) const {
  if (resolved && resolvedRatio == ratio) return *resolved;
  if (handle) {
    const LOGFONTA& r = handle->record;
    resolved = &ResolveFont({r.lfFaceName, r.lfHeight, r.lfWeight, r.lfItalic != 0,
                             r.lfUnderline != 0, r.lfStrikeOut != 0},
                            ratio);
  } else {
    resolved =
        &ResolveFont({name, height, (style & fsBold) ? FW_BOLD : FW_NORMAL, (style & fsItalic) != 0,
                      (style & fsUnderline) != 0, (style & fsStrikeOut) != 0},
                     ratio);
  }
  resolvedRatio = ratio;
  return *resolved;
}

int TFont::Escapement() const { return handle ? handle->record.lfEscapement : 0; }
