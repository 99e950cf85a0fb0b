#include "kifu/text_out.h"

#include "kifu/lines.h"

bool TextOut::Flush(KifuError* error) {
  const std::string* piece = &text;
  if (shiftJis) {
    std::size_t bad = 0;
    if (!cp932.Encode(text, &encoded, &bad)) {
      error->line = lines + LineAt(text, bad);
      error->reason = "a character with no Shift_JIS form";
      return false;
    }
    piece = &encoded;
  }
  if (out == nullptr) {
    if (shiftJis) text.swap(encoded);
    shiftJis = false;  // kept whole, it is encoded once
    return true;
  }
  const auto size = static_cast<std::streamsize>(piece->size());
  if (out->sputn(piece->data(), size) != size) {
    error->output = true;
    error->reason = "the output takes no more";
    return false;
  }
  lines += LineAt(text, text.size()) - 1;
  text.clear();
  return true;
}
