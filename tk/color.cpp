#include "tk/color.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

std::uint32_t Rgb(int r, int g, int b) {
  return 0xFF000000u | (static_cast<std::uint32_t>(r) << 16) |
         (static_cast<std::uint32_t>(g) << 8) | static_cast<std::uint32_t>(b);
}

// The desktop's colour for a system colour, or a fixed default before the application exists.
std::uint32_t SystemColor(TColor color) {
  struct Entry {
    TColor color;
    QPalette::ColorRole role;
    std::uint32_t fallback;
  };
  static const Entry kEntries[] = {
      {clBtnFace, QPalette::Button, Rgb(240, 240, 240)},
      {cl3DLight, QPalette::Midlight, Rgb(227, 227, 227)},
      {clMenu, QPalette::Window, Rgb(240, 240, 240)},
      {clWindowText, QPalette::WindowText, Rgb(0, 0, 0)},
  };
  for (const Entry& e : kEntries) {
    if (e.color != color) continue;
    if (!qGuiApp) return e.fallback;
    return QGuiApplication::palette().color(QPalette::Active, e.role).rgb() | 0xFF000000u;
  }
  return Rgb(0, 0, 0);
}

}  // namespace

std::uint32_t ColorToRgb(TColor color) {
  if (color < 0) return SystemColor(color);
  return Rgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}
