#pragma once

// What the window says when a record does not open or a game is not saved, in the language in
// use: the reason the record tool gives, with its line and move, and what the user can do. The
// texts are written in Japanese and shown through Tr (ui/sg_lang.h) under "SgWhy".

#include <string>

#include "kifu/formats.h"
#include "kifu/refusal.h"

// The board's reason for refusing a move, as a phrase ("持駒にない駒を打っています").
std::string RefusalWords(Refusal refusal);

// The status text of an Open or Paste that did not open: "棋譜を読み込めませんでした" and why.
std::string ReadFailureText(const KifuError& error, const std::string& why);

// The question of a record that opens only up to a move: what stops that move and how far the
// record would open. A sound move this board's own rule refuses reads differently from damage.
std::string PartialQuestionText(const KifuError& error);

// The status text of a Save that did not happen, from the writer's error or the file's reason.
std::string SaveFailureText(const KifuError& error, const std::string& why);

// The box of a Save refused because the folder takes no new file: why, and what to do.
std::string FolderAdviceText();

// The status text of a Paste of a clipboard that holds no text.
std::string EmptyPasteText();

// The status text of an Open or Paste that ran out of memory, or whose reading thread did not
// start.
std::string OutOfMemoryText();
std::string NoThreadText();
