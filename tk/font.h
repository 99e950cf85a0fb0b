#pragma once

// Fonts of the toolkit layer: the font record, created font objects, the face mapping and the
// canvas or control font.

#include <cstdint>
#include <string>

#include "tk/color.h"

class QFont;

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

  // The font as Qt draws it, and the escapement (tenths of a degree) it is drawn at. At a device
  // pixel ratio above 1 its pixel size is the logical one times the ratio, and it is smoothed.
  QFont ToQFont(double ratio = 1) const;
  // The same font, resolved once per description and ratio and kept for the program's life, so
  // its address names it.
  const QFont& Resolved(double ratio) const;
  int Escapement() const;

 private:
  void DropHandle();

  TColor color = clWindowText;
  std::string name;
  int height;
  TFontStyles style = 0;
  std::uint8_t charset = DEFAULT_CHARSET;
  HFONT handle = nullptr;
  mutable const QFont* resolved = nullptr;  // dropped with the description it was made from
  mutable double resolvedRatio = 0;
};

// A character cell: its height and where the baseline lies below its top, in pixels.
struct CellMetrics {
  int height;
  int ascent;
};

// The cell a text in `font` fills.
CellMetrics CellOf(const QFont& font);
