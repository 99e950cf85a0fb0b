#pragma once

// Drawing half of the toolkit layer: colours, the font record, canvases and the off-screen
// bitmap. Drawing semantics the window code relies on, pixel for pixel:
// - Rectangle(l, t, r, b) outlines with the pen and fills with the brush; it covers x in [l, r)
//   and y in [t, b): the left and top edges are drawn, the right and bottom ones are not.
// - FillRect covers the same half-open area with the brush only.
// - LineTo draws from the pen position up to but not including the end point. No anti-aliasing.
// - TextOut is opaque: the text's character cell is first filled with the brush colour. The point
//   is the cell's top-left corner before rotation; escapement 1800 turns the text 180 degrees
//   about that point, so it lies above and left of it and reads upside down.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

class QImage;
class QPainter;
class QFont;

// 0x00BBGGRR for plain colours. System colours have the top bit set and are looked up in the
// running desktop's palette when drawn (with fixed defaults while no application object exists).
using TColor = std::int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clBtnFace = static_cast<TColor>(0x8000000F);
constexpr TColor cl3DLight = static_cast<TColor>(0x80000016);
constexpr TColor clMenu = static_cast<TColor>(0x80000004);
constexpr TColor clWindowText = static_cast<TColor>(0x80000008);

// The 0xAARRGGBB value a colour has when drawn now.
std::uint32_t ColorToRgb(TColor color);

struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
};

inline TRect Rect(int left, int top, int right, int bottom) { return {left, top, right, bottom}; }

// The font record. A positive height is the character-cell height in pixels, a negative one the
// character height; escapement is in tenths of a degree. The Noto CJK faces, whose metrics
// include line spacing, measure their cell by the em box. Faces that are not installed are
// mapped to installed Japanese faces of the same style (Mincho, Gothic).
constexpr int LF_FACESIZE = 32;
constexpr std::uint8_t DEFAULT_CHARSET = 1;
constexpr std::uint8_t SHIFTJIS_CHARSET = 128;
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;

struct LOGFONTA {
  std::int32_t lfHeight;
  std::int32_t lfWidth;
  std::int32_t lfEscapement;
  std::int32_t lfOrientation;
  std::int32_t lfWeight;
  std::uint8_t lfItalic;
  std::uint8_t lfUnderline;
  std::uint8_t lfStrikeOut;
  std::uint8_t lfCharSet;
  std::uint8_t lfOutPrecision;
  std::uint8_t lfClipPrecision;
  std::uint8_t lfQuality;
  std::uint8_t lfPitchAndFamily;
  char lfFaceName[LF_FACESIZE];  // UTF-8, NUL-terminated
};

// A created font; whoever holds the handle deletes it with DeleteObject (a canvas font that was
// given the handle owns it).
struct FontObject;
using HFONT = FontObject*;

HFONT CreateFontIndirectA(const LOGFONTA* record);
void DeleteObject(HFONT font);
// How many created fonts have not been deleted yet (lets tests see that none leaks).
int LiveFontObjects();

// The Qt face name that a requested face is drawn with at a record weight. A face that is not
// installed maps by style; bold weights (600 and up) prefer a substitute with a real bold face.
std::string MapFaceName(const std::string& face, int weight = FW_NORMAL);

enum TFontStyle : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = std::uint8_t;

// A canvas or control font. Setting Name, Size, Height, Style or Charset drops an owned handle
// and describes the font anew; setting Handle takes ownership of the handle and deletes the one
// it replaces. A new font is the default user-interface face (a Japanese Gothic), 9 points
// (12 pixels), not bold. Drawing text, unlike everything else here, needs a QGuiApplication.
class TFont {
 public:
  TFont();
  ~TFont();
  TFont(const TFont&) = delete;
  TFont& operator=(const TFont&) = delete;

  TColor Color() const { return color; }
  void SetColor(TColor c) { color = c; }
  std::string Name() const { return name; }
  void SetName(const std::string& face);
  int Size() const;  // points at 96 pixels per inch
  void SetSize(int points);
  int Height() const { return height; }  // negative: character height in pixels
  void SetHeight(int h);
  TFontStyles Style() const { return style; }
  void SetStyle(TFontStyles s);
  std::uint8_t Charset() const { return charset; }
  void SetCharset(std::uint8_t c);
  HFONT Handle() const { return handle; }
  void SetHandle(HFONT h);

  // The font as Qt draws it, and the escapement (tenths of a degree) it is drawn at.
  QFont ToQFont() const;
  int Escapement() const;

 private:
  void DropHandle();

  TColor color = clWindowText;
  std::string name;
  int height;
  TFontStyles style = 0;
  std::uint8_t charset = DEFAULT_CHARSET;
  HFONT handle = nullptr;
};

class TBrush {
 public:
  TColor Color() const { return color; }
  void SetColor(TColor c) { color = c; }

 private:
  TColor color = clWhite;
};

// Black, one pixel wide, solid; nothing in the program changes it.
class TPen {
 public:
  TColor Color() const { return color; }
  void SetColor(TColor c) { color = c; }

 private:
  TColor color = clBlack;
};

// Draws into an image it does not own. Fills, rectangles and lines need a 32-bit image (RGB32 or
// ARGB32) and leave others alone. `changed`, when set, is called after every drawing operation
// (a paint box uses it to show its picture at once).
class TCanvas {
 public:
  explicit TCanvas(QImage* target);
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TBrush* Brush() { return &brush; }
  TFont* Font() { return &font; }
  TPen* Pen() { return &pen; }

  void FillRect(const TRect& r);
  void Rectangle(int left, int top, int right, int bottom);
  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  void TextOut(int x, int y, const char* text);  // text is UTF-8
  // The size of the cell TextOut fills for `text` in the current font (needs the application,
  // as drawing text does).
  int TextWidth(const char* text);
  int TextHeight(const char* text);
  // Copies `source` rect of `from` onto `dest` of this canvas, pixel for pixel.
  void CopyRect(const TRect& dest, TCanvas* from, const TRect& source);

  QImage* Image() const { return target; }
  void SetTarget(QImage* image) { target = image; }
  void SetChanged(std::function<void()> callback) { changed = std::move(callback); }

 private:
  QImage* target;
  TBrush brush;
  TFont font;
  TPen pen;
  int penX = 0;
  int penY = 0;
  std::function<void()> changed;
};

// An off-screen colour bitmap (32-bit RGB). It needs no application object, so it can be made
// during static initialisation. Resizing keeps the picture where old and new sizes overlap; new
// pixels are white.
class TBitmap {
 public:
  TBitmap();
  ~TBitmap();
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  int Width() const;
  int Height() const;
  void SetWidth(int w);
  void SetHeight(int h);
  TCanvas* Canvas() { return &canvas; }
  const QImage& Image() const { return *image; }
  bool SaveToPng(const std::string& path) const;

 private:
  void Resize(int w, int h);

  std::unique_ptr<QImage> image;
  TCanvas canvas;
  int width = 0;  // kept apart from the image: an image with one side 0 forgets the other
  int height = 0;
};
