#include "kifu/kif_header.h"

#include <algorithm>

#include "kifu/encoding.h"

namespace {

struct KeyName {
  KifuKey key;
  std::string_view name;
};

// The writers use a key's first row (the second, for the sides of a handicap game).
constexpr KeyName kKeys[] = {
    {KifuKey::Sente, "先手"},     {KifuKey::Sente, "下手"},      {KifuKey::Gote, "後手"},
    {KifuKey::Gote, "上手"},      {KifuKey::Start, "開始日時"},  {KifuKey::End, "終了日時"},
    {KifuKey::Event, "棋戦"},     {KifuKey::Site, "場所"},       {KifuKey::TimeLimit, "持ち時間"},
    {KifuKey::Byoyomi, "秒読み"}, {KifuKey::Handicap, "手合割"}, {KifuKey::Opening, "戦型"},
};

constexpr std::string_view kColon = "：";
// KIF's 手合割 for a handicap game from a position of its own, which a diagram gives.
constexpr std::string_view kOther = "その他";

// Lines the reader passes over: blank, the writers' own notes (#), bookmarks (&) and the
// column heads of the moves.
bool IsIgnored(std::string_view s) {
  return s.empty() || s[0] == '#' || s[0] == '&' || StartsWith(s, "手数-");
}

// A header name or value on one line: line ends become spaces.
void AppendOneLine(std::string_view text, std::string* out) {
  for (char c : text) *out += c == '\r' || c == '\n' ? ' ' : c;
}

}  // namespace

KifuKey KifKeyOf(std::string_view name) {
  for (const KeyName& k : kKeys) {
    if (k.name == name) return k.key;
  }
  return KifuKey::Other;
}

std::string_view KifKeyName(KifuKey key, bool handicap) {
  bool seen = false;
  for (const KeyName& k : kKeys) {
    if (k.key != key) continue;
    const bool second = key == KifuKey::Sente || key == KifuKey::Gote;
    if (!handicap || !second || seen) return k.name;
    seen = true;
  }
  return "";
}

bool KifHandicapNames(const Kifu& kifu) {
  const Teai* teai = TeaiOf(kifu.start.position);
  if ((teai != nullptr && teai->count > 0) || kifu.start.handicap == kOther) return true;
  for (const KifuHeaderLine& line : kifu.header) {
    if (line.name == KifKeyName(line.key, true) && line.name != KifKeyName(line.key, false))
      return true;
  }
  return false;
}

bool KifHeader::Read(const Line& line, KifuError* error) {
  bool taken = false;
  if (bod.Read(line, &taken, error)) return true;
  if (taken) return false;
  const std::string_view s = Trim(line.text);
  if (IsIgnored(s)) return true;
  if (s[0] == '*') {
    kifu->main.comments[0].emplace_back(line.text.substr(line.text.find('*') + 1));
    return true;
  }
  const std::size_t colon = s.find(kColon);
  if (colon == std::string_view::npos)
    return Refuse(line, "neither a ply nor a header nor a comment", error);
  const std::string_view key = Trim(s.substr(0, colon));
  const std::string_view value = Trim(s.substr(colon + kColon.size()));
  const KifuKey shared = KifKeyOf(key);
  if (shared == KifuKey::Handicap && teai == nullptr && unknownTeai.number == 0) {
    teai = TeaiByName(value);
    if (teai == nullptr) unknownTeai = line;
  }
  kifu->header.push_back({shared, std::string(key), std::string(value)});
  return true;
}

bool KifHeader::SetStart(KifuError* error) {
  KifuStart& start = kifu->start;
  if (bod.Seen()) {
    if (!bod.Finish(&start.position, error)) return false;
  } else if (teai != nullptr) {
    start.position = TeaiPosition(*teai);
  } else if (unknownTeai.number != 0) {
    return Refuse(unknownTeai.View(), "a 手合割 of no known start, and no diagram of it", error);
  }
  const Teai* named = start.position.ply == 1 ? TeaiOf(start.position) : nullptr;
  if (named != nullptr) {
    start.handicap = named->count > 0 ? std::string(named->name) : std::string();
  } else if (const std::string* said = kifu->Value(KifuKey::Handicap);
             bod.Seen() && (bod.UpperAndLower() || (said != nullptr && *said == kOther))) {
    start.handicap = kOther;
  }
  return true;
}

void AppendKifHeader(const Kifu& kifu, std::string* out) {
  const Kyokumen& position = kifu.start.position;
  const Teai* teai = position.ply == 1 ? TeaiOf(position) : nullptr;
  const bool handicap = KifHandicapNames(kifu);
  bool started = false;
  const auto start = [&] {
    started = true;
    if (teai == nullptr) return;  // a diagram, after the header
    *out += KifKeyName(KifuKey::Handicap, false);
    *out += kColon;
    *out += teai->name;
    *out += "\r\n";
  };
  for (const KifuHeaderLine& line : kifu.header) {
    if (line.key == KifuKey::Handicap) {
      if (!started) start();
      continue;
    }
    const bool kifName = line.key == KifuKey::Other || KifKeyOf(line.name) == line.key;
    AppendOneLine(kifName ? std::string_view(line.name) : KifKeyName(line.key, handicap), out);
    *out += kColon;
    AppendOneLine(line.value, out);
    *out += "\r\n";
  }
  if (!started) start();
  if (teai == nullptr) AppendBod(position, handicap, out);
}

void AppendKifComments(const std::vector<std::string>& lines, std::string* out) {
  for (const std::string& line : lines) {
    std::string_view rest = line;
    for (;;) {
      const std::size_t end = rest.find_first_of("\r\n");
      *out += '*';
      out->append(rest.substr(0, end));
      *out += "\r\n";
      if (end == std::string_view::npos) break;
      rest.remove_prefix(end + (rest.substr(end, 2) == "\r\n" ? 2 : 1));
    }
  }
}
