#pragma once

// A game's time control as a record's header says it: KIF's 持ち時間 and 秒読み lines, CSA's
// $TIME_LIMIT (hours and minutes of main time, then seconds of byoyomi: "00:10+30").

#include <cstdint>
#include <string>

#include "kifu/formats.h"

struct TimeLimitText {
  std::string main;     // 持ち時間 or $TIME_LIMIT; empty when the format cannot say it
  std::string byoyomi;  // 秒読み (KIF only); empty without byoyomi
};

// For one control, in milliseconds. KIF: "10分", "1時間30分", "2分30秒", with an increment
// "3分+2秒", and "30秒" of byoyomi; CSA only whole minutes without an increment.
TimeLimitText TimeLimitOf(Format format, std::int64_t mainMs, std::int64_t byoyomiMs,
                          std::int64_t incrementMs);
