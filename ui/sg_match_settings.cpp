#include "ui/sg_match_settings.h"

#include <string>
#include <utility>
#include <vector>

#include "ui/sg_settings.h"

namespace {

constexpr char kKept[] = "match/kept";
// Up to 600 minutes of main time, and as many seconds of byoyomi or increment, as the dialog.
constexpr int kMostSeconds = 600 * 60 + 59;

const char* const kNameKeys[2] = {"match/senteName", "match/goteName"};
const char* const kMainKeys[2] = {"match/senteMain", "match/goteMain"};
const char* const kByoyomiKeys[2] = {"match/senteByoyomi", "match/goteByoyomi"};
const char* const kIncrementKeys[2] = {"match/senteIncrement", "match/goteIncrement"};

Millis Seconds(const char* key, Millis fallbackMs) {
  const int fallback = static_cast<int>(fallbackMs / 1000);
  return Settings().Number(key, fallback, 0, kMostSeconds) * Millis{1000};
}

}  // namespace

bool RecallMatchSettings(MatchSettings* settings) {
  SgSettings& s = Settings();
  if (!s.Flag(kKept, false)) return false;
  for (Side side : {Sente, Gote}) {
    settings->names[side] = s.Text(kNameKeys[side], settings->names[side]);
    TimeControl& c = settings->controls[side];
    c.mainMs = Seconds(kMainKeys[side], c.mainMs);
    c.byoyomiMs = Seconds(kByoyomiKeys[side], c.byoyomiMs);
    c.incrementMs = Seconds(kIncrementKeys[side], c.incrementMs);
  }
  settings->eachSide = s.Flag("match/eachSide", settings->eachSide);
  settings->newGame = s.Flag("match/newGame", settings->newGame);
  return true;
}

// In one write of the file, as the match starts.
void RememberMatchSettings(const MatchSettings& settings) {
  std::vector<std::pair<std::string, std::string>> values;
  auto seconds = [](Millis ms) { return std::to_string(ms / 1000); };
  auto flag = [](bool on) { return std::string(on ? "true" : "false"); };
  for (Side side : {Sente, Gote}) {
    const TimeControl& c = settings.controls[side];
    values.emplace_back(kNameKeys[side], settings.names[side]);
    values.emplace_back(kMainKeys[side], seconds(c.mainMs));
    values.emplace_back(kByoyomiKeys[side], seconds(c.byoyomiMs));
    values.emplace_back(kIncrementKeys[side], seconds(c.incrementMs));
  }
  values.emplace_back("match/eachSide", flag(settings.eachSide));
  values.emplace_back("match/newGame", flag(settings.newGame));
  values.emplace_back(kKept, flag(true));
  Settings().SetTexts(values);
}

void ForgetMatchSettings() { Settings().SetFlag(kKept, false); }
