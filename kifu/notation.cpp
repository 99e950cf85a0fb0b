#include "kifu/notation.h"

#include <iterator>
#include <vector>

namespace {

// Unpromoted pieces go by the board's names (kKomaNames); promoted ones by these.
const char* const kKifNariNames[kKomaKindCount] = {"玉",   "龍",   "馬",   "金",
                                                   "成銀", "成桂", "成香", "と"};

// Spellings records use besides the ones KIF writes (KifKomaName).
constexpr KomaName kOtherKomaNames[] = {
    {"王", OU, false}, {"竜", HI, true}, {"全", GI, true}, {"圭", KE, true}, {"杏", KY, true},
};

bool CanPromoteKind(KomaKind kind) { return kind != OU && kind != KI; }

// Copies a name into the buffer at `p`, moving past it.
void Put(const char* s, char** p) {
  while (*s != '\0') *(*p)++ = *s++;
}

// Made in a buffer and appended once: a long record's writer makes it for every move.
void AppendMoveText(const Sashite& te, bool markDecline, std::string* text, bool origin = true) {
  char buf[40];  // the longest: a square, a promoted piece's two kanji, 不成 and the origin
  char* p = buf;
  if (te.dou) {
    Put("同　", &p);
  } else {
    Put(kFileNumerals[FileOf(te.to)], &p);
    Put(kRankNumerals[RankOf(te.to)], &p);
  }
  if (te.known) Put(KifKomaName(te.kind, te.promoted), &p);
  if (te.IsDrop()) {
    Put("打", &p);
  } else {
    if (te.promote) {
      Put("成", &p);
    } else if (te.couldPromote && markDecline) {
      Put("不成", &p);
    }
    if (origin) {
      *p++ = '(';
      *p++ = static_cast<char>('1' + FileOf(te.from));
      *p++ = static_cast<char>('1' + RankOf(te.from));
      *p++ = ')';
    }
  }
  text->append(buf, static_cast<std::size_t>(p - buf));
}

}  // namespace

const char* SideMark(Side side) { return side == Sente ? "▲" : "△"; }

const char* FileKanji(int x) { return kFileNumerals[x]; }
const char* RankKanji(int y) { return kRankNumerals[y]; }

const char* KifKomaName(KomaKind kind, bool promoted) {
  return promoted && CanPromoteKind(kind) ? kKifNariNames[kind] : kKomaNames[kind];
}

std::string KifMoveText(const Sashite& te) {
  std::string text;
  AppendKifMoveText(te, &text);
  return text;
}

void AppendKifMoveText(const Sashite& te, std::string* out) { AppendMoveText(te, false, out); }

std::string MarkedMoveText(const Sashite& te) {
  std::string text = SideMark(te.side);
  AppendMoveText(te, true, &text);
  return text;
}

std::string ShortMoveText(const Sashite& te) {
  std::string text = SideMark(te.side);
  AppendMoveText(te, true, &text, false);
  return text;
}

int EatDigit(Cursor* c, bool kanji) {
  if (c->Peek() >= '1' && c->Peek() <= '9') {
    const int d = c->Peek() - '1';
    c->Skip();
    return d;
  }
  // The full-width digits １..９ are U+FF11..U+FF19: EF BC 91..99 in UTF-8.
  const std::string_view rest = c->Rest();
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(rest[i]); };
  if (rest.size() >= 3 && byte(0) == 0xEF && byte(1) == 0xBC && byte(2) >= 0x91 &&
      byte(2) <= 0x99) {
    const int d = byte(2) - 0x91;
    c->Eat(rest.substr(0, 3));
    return d;
  }
  if (!kanji) return -1;
  // The kanji numerals as views, measured once.
  static const std::vector<std::string_view> numerals(std::begin(kRankNumerals),
                                                      std::end(kRankNumerals));
  for (std::size_t i = 0; i < numerals.size(); ++i) {
    if (c->Eat(numerals[i])) return static_cast<int>(i);
  }
  return -1;
}

namespace {

// Every name a record may give a piece: those KIF writes, then the other spellings.
const std::vector<KomaName>& ReadNames() {
  static const std::vector<KomaName> names = [] {
    std::vector<KomaName> all;
    for (int k = 0; k < kKomaKindCount; ++k) {
      const KomaKind kind = static_cast<KomaKind>(k);
      all.push_back({KifKomaName(kind, false), kind, false});
      if (CanPromoteKind(kind)) all.push_back({KifKomaName(kind, true), kind, true});
    }
    all.insert(all.end(), std::begin(kOtherKomaNames), std::end(kOtherKomaNames));
    return all;
  }();
  return names;
}

}  // namespace

const KomaName* EatKomaName(Cursor* c) {
  for (const KomaName& name : ReadNames()) {
    if (c->Eat(name.text)) return &name;
  }
  return nullptr;
}
