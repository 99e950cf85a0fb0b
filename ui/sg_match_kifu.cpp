#include "ui/sg_match_kifu.h"

#include <algorithm>
#include <vector>

#include "kifu/time_limit.h"

namespace {

void Remove(KifuKey key, Kifu* kifu) {
  auto& h = kifu->header;
  h.erase(
      std::remove_if(h.begin(), h.end(), [key](const KifuHeaderLine& l) { return l.key == key; }),
      h.end());
}

void SetOrRemove(KifuKey key, const char* name, const std::string& value, Kifu* kifu) {
  if (value.empty()) {
    Remove(key, kifu);
  } else {
    kifu->Set(key, name, value);
  }
}

// One control for both sides as it is; two, in KIF, each after its side's name. CSA has one
// $TIME_LIMIT for both, so two are not said.
TimeLimitText MatchTimeLimit(const MatchSettings& settings, Format format) {
  auto text = [format](const TimeControl& c) {
    return TimeLimitOf(format, c.mainMs, c.byoyomiMs, c.incrementMs);
  };
  const TimeControl& sente = settings.Control(Sente);
  const TimeControl& gote = settings.Control(Gote);
  if (sente.Unlimited() && gote.Unlimited()) return {};
  TimeLimitText limit = text(sente);
  if (sente == gote) return limit;
  if (format == Format::Csa) return {};
  const TimeLimitText other = text(gote);
  limit.main = "先手" + limit.main + " 後手" + other.main;
  if (!limit.byoyomi.empty() || !other.byoyomi.empty()) {
    limit.byoyomi = "先手" + (limit.byoyomi.empty() ? "0秒" : limit.byoyomi) + " 後手" +
                    (other.byoyomi.empty() ? "0秒" : other.byoyomi);
  }
  return limit;
}

}  // namespace

std::int32_t RecordedMs(Millis ms) {
  return ms < 0 ? -1 : static_cast<std::int32_t>(ms / 1000 * 1000);
}

std::string MoveTimeText(std::int32_t ms) {
  ClockFace face;
  face.mainSeconds = ms / 1000;
  return MainTimeText(face);
}

std::string KifuDateText(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &local);
  return text;
}

void PutMatchHeader(const SgMatch& match, Format format, Kifu* kifu) {
  if (match.State() == MatchState::Off) return;
  // The names first, as CSA has them.
  const MatchSettings& settings = match.Settings();
  kifu->Set(KifuKey::Sente, "先手", settings.names[Sente]);
  kifu->Set(KifuKey::Gote, "後手", settings.names[Gote]);
  kifu->Set(KifuKey::Start, "開始日時", KifuDateText(match.Began()));
  SetOrRemove(KifuKey::End, "終了日時",
              match.State() == MatchState::Over ? KifuDateText(match.Ended()) : "", kifu);
  const TimeLimitText limit = MatchTimeLimit(settings, format);
  SetOrRemove(KifuKey::TimeLimit, "持ち時間", limit.main, kifu);
  SetOrRemove(KifuKey::Byoyomi, "秒読み", limit.byoyomi, kifu);
}

void PutMatchEnd(const SgMatch& match, KifuLine* line) {
  switch (match.State()) {
    case MatchState::Over:
      // A fallen flag as KIF's readers know it: 切れ負け on the move line, its closing line
      // "時間切れにより" the winner's; 時間切れ is a word they do not read as an end.
      line->end = match.End() == MatchEnd::TimeUp ? KifuEnd::KireMake : KifuEnd::Toryo;
      break;
    case MatchState::Paused:
      line->end = KifuEnd::Chudan;
      break;
    case MatchState::Playing:
      line->end = KifuEnd::None;
      break;
    case MatchState::Off:
      return;
  }
  line->endWord.clear();
  // The end's own time: the side on move's thinking up to it.
  line->endElapsedMs = line->end == KifuEnd::None ? -1 : RecordedMs(match.Clock().ThisMove());
}

void AddMatchToKifu(const SgMatch& match, Format format, Kifu* kifu) {
  if (match.State() == MatchState::Off) return;
  PutMatchHeader(match, format, kifu);
  PutMatchEnd(match, &kifu->main);
  const std::vector<Millis>& times = match.MoveTimes();
  std::vector<KifuMove>& moves = kifu->main.moves;
  for (std::size_t i = 0; i < times.size() && i < moves.size(); ++i) {
    if (times[i] >= 0) moves[i].elapsedMs = RecordedMs(times[i]);
  }
}
