#pragma once

// Both sides' clocks in the side panel, below the turn label, shown during a match only: each
// side's name, its main time left, and its byoyomi or increment; the side on move marked. Made
// at the first match, so that the designed panel has nothing more until then.

#include "tk/controls.h"
#include "tk/forms.h"
#include "ui/sg_match.h"

class SgClockPanel {
 public:
  SgClockPanel(TForm* form, TWinParent* panel);

  // Shows the match's clocks as they stand now; hidden when there is no match.
  void Show(const SgMatch& match);

  // The texts shown for `side`: its mark, name, main time and byoyomi or increment.
  struct Texts {
    TLabel* mark = nullptr;
    TLabel* name = nullptr;
    TLabel* main = nullptr;
    TLabel* extra = nullptr;
  };
  const Texts& Of(Side side) const { return texts[side]; }

 private:
  void SetVisible(bool on);

  TBevel* frames[2] = {};
  Texts texts[2];
  bool visible = true;
};
