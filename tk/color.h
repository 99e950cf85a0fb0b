#pragma once

// Toolkit colours: plain colours as 0x00BBGGRR, system colours from the running desktop.

#include <cstdint>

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
