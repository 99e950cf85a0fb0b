#include "ui/sg_match_kifu.h"

#include <cstdint>
#include <string>

#include "kifu/time_limit.h"

namespace {

std::int32_t WholeSeconds(Millis ms) {
  return ms < 0 ? -1 : static_cast<std::int32_t>(ms / 1000 * 1000);
}

// One control for both sides as it is; two, in KIF, each after its side's name. CSA has one
// $TIME_LIMIT for both, so two are not said.
void AddTimeLimit(const MatchSettings& settings, Format format, Kifu* kifu) {
  auto text = [format](const TimeControl& c) {
    return TimeLimitOf(format, c.mainMs, c.byoyomiMs, c.incrementMs);
  };
  const TimeControl& sente = settings.Control(Sente);
  const TimeControl& gote = settings.Control(Gote);
  if (sente.Unlimited() && gote.Unlimited()) return;
  TimeLimitText limit = text(sente);
  if (sente != gote) {
    if (format == Format::Csa) return;
    const TimeLimitText other = text(gote);
    limit.main = "先手" + limit.main + " 後手" + other.main;
    if (!limit.byoyomi.empty() || !other.byoyomi.empty()) {
      limit.byoyomi = "先手" + (limit.byoyomi.empty() ? "0秒" : limit.byoyomi) + " 後手" +
                      (other.byoyomi.empty() ? "0秒" : other.byoyomi);
    }
  }
  if (!limit.main.empty()) kifu->Set(KifuKey::TimeLimit, "持ち時間", limit.main);
  if (!limit.byoyomi.empty()) kifu->Set(KifuKey::Byoyomi, "秒読み", limit.byoyomi);
}

}  // namespace

std::string KifuDateText(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &local);
  return text;
}

void AddMatchToKifu(const SgMatch& match, Format format, Kifu* kifu) {
  if (match.State() == MatchState::Off) return;
  const MatchSettings& settings = match.Settings();
  kifu->Set(KifuKey::Start, "開始日時", KifuDateText(match.Began()));
  if (match.State() == MatchState::Over) {
    kifu->Set(KifuKey::End, "終了日時", KifuDateText(match.Ended()));
  }
  kifu->Set(KifuKey::Sente, "先手", settings.names[Sente]);
  kifu->Set(KifuKey::Gote, "後手", settings.names[Gote]);
  AddTimeLimit(settings, format, kifu);
  const std::vector<Millis>& times = match.MoveTimes();
  std::vector<KifuMove>& moves = kifu->main.moves;
  for (std::size_t i = 0; i < times.size() && i < moves.size(); ++i) {
    if (times[i] >= 0) moves[i].elapsedMs = WholeSeconds(times[i]);
  }
  switch (match.State()) {
    case MatchState::Over:
      kifu->main.end = match.End() == MatchEnd::TimeUp ? KifuEnd::JikanGire : KifuEnd::Toryo;
      break;
    case MatchState::Paused:
      kifu->main.end = KifuEnd::Chudan;
      break;
    default:
      break;
  }
}
