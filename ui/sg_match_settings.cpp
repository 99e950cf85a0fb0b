#include "ui/sg_match_settings.h"

#include <optional>

namespace {

std::optional<MatchSettings>& Kept() {
  static std::optional<MatchSettings> kept;
  return kept;
}

}  // namespace

bool RecallMatchSettings(MatchSettings* settings) {
  if (!Kept()) return false;
  *settings = *Kept();
  return true;
}

void RememberMatchSettings(const MatchSettings& settings) { Kept() = settings; }

void ForgetMatchSettings() { Kept().reset(); }
