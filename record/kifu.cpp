#include "record/kifu.h"

#include "rules/sg_ban.h"

const std::string* Kifu::Value(KifuKey key) const {
  for (const KifuHeaderLine& line : header) {
    if (line.key == key) return &line.value;
  }
  return nullptr;
}

void Kifu::Set(KifuKey key, const std::string& name, const std::string& value) {
  for (KifuHeaderLine& line : header) {
    if (line.key == key && (key != KifuKey::Other || line.name == name)) {
      line.value = value;
      return;
    }
  }
  header.push_back({key, name, value});
}

KifuReplay ReplayKifu(const Kifu& kifu, SgBan* ban) {
  ban->SetUp(kifu.start.position);
  KifuReplay replay;
  for (const KifuMove& move : kifu.main.moves) {
    if (!ApplySashite(ban, move.te)) return replay;
    ++replay.made;
  }
  replay.whole = true;
  return replay;
}
