#pragma once

// Logical and device pixels. The window code works in logical pixels; on a screen whose device
// pixel ratio is s, the half-open logical span [l, r) covers the device pixels
// [DevicePixel(l, s), DevicePixel(r, s)). At ratio 1 both are the same.

#include <algorithm>
#include <cmath>

inline int DevicePixel(double logical, double ratio) {
  return static_cast<int>(std::lround(logical * ratio));
}

// The logical pixel whose span covers device pixel `device` (ratio above 0). The quotient is
// the answer but for rounding, which the two steps correct.
inline int LogicalPixel(int device, double ratio) {
  if (!(ratio > 0)) return device;
  int l = static_cast<int>(std::floor(device / ratio));
  while (DevicePixel(l + 1, ratio) <= device) ++l;
  while (DevicePixel(l, ratio) > device) --l;
  return l;
}

// How many device pixels wide a one-pixel pen draws.
inline int DeviceLineWidth(double ratio) { return std::max(1, DevicePixel(1, ratio)); }
