#include "kifu/time_limit.h"

#include <cstdio>

namespace {

// "1時間30分", "10分", "2分30秒", "45秒", "0分".
std::string KifDuration(std::int64_t ms) {
  const std::int64_t s = ms / 1000;
  std::string text;
  if (s >= 3600) text += std::to_string(s / 3600) + "時間";
  if (s % 3600 >= 60 || s == 0 || (s >= 3600 && s % 60 != 0)) {
    text += std::to_string(s / 60 % 60) + "分";
  }
  if (s % 60 != 0) text += std::to_string(s % 60) + "秒";
  return text;
}

}  // namespace

TimeLimitText TimeLimitOf(Format format, std::int64_t mainMs, std::int64_t byoyomiMs,
                          std::int64_t incrementMs) {
  TimeLimitText text;
  if (format == Format::Csa) {
    if (mainMs % 60000 != 0 || byoyomiMs % 1000 != 0 || incrementMs != 0) return text;
    char limit[48];
    std::snprintf(
        limit, sizeof limit, "%02lld:%02lld+%02lld", static_cast<long long>(mainMs / 3600000),
        static_cast<long long>(mainMs / 60000 % 60), static_cast<long long>(byoyomiMs / 1000));
    text.main = limit;
    return text;
  }
  text.main = KifDuration(mainMs);
  if (incrementMs > 0) text.main += "+" + std::to_string(incrementMs / 1000) + "秒";
  if (byoyomiMs > 0) text.byoyomi = KifDuration(byoyomiMs);
  return text;
}
