#include "kifu/loss.h"

#include <cctype>

namespace {

// "1 comment line", "23 comment lines".
std::string Count(std::size_t n, const std::string& what) {
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

}  // namespace

std::vector<std::string> LossMessages(const std::string& name, bool keepsHeader, const Kifu& kifu,
                                      const KifuLoss& loss) {
  std::vector<std::string> said;
  const std::size_t moves = kifu.main.moves.size();
  if (loss.start) {
    // A position holds no moves; elsewhere the start is kept but for its move number.
    said.push_back(moves > 0 && name == "SFEN"
                       ? name + " keeps the final position only; the start and " +
                             Count(moves, "move") + " left out"
                       : name + " numbers the moves from 1; the start's move number " +
                             std::to_string(kifu.start.position.ply) + " left out");
  }
  if (loss.headerLines > 0)
    said.push_back(
        keepsHeader
            ? name + " has no key for " + Count(loss.headerLines, "header line") + "; left out"
            : name + " keeps no header; " + Count(loss.headerLines, "header line") + " left out");
  if (loss.comments > 0)
    said.push_back(name + " keeps no comments; " + Count(loss.comments, "comment line") +
                   " left out");
  if (loss.times > 0)
    said.push_back(name + " keeps no times; " + Count(loss.times, "time") + " left out");
  if (loss.end)
    said.push_back(kifu.main.end == KifuEnd::Other && keepsHeader
                       ? name + " has no word for the end '" + kifu.main.endWord + "'; left out"
                       : name + " keeps no end of the game; left out");
  if (loss.variations > 0)
    said.push_back(name + " keeps no variations; " + std::to_string(loss.variations) + " left out");
  return said;
}

std::string FormatTitle(Format format) {
  std::string title = FormatName(format);
  for (char& c : title) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return title;
}
