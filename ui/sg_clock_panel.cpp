#include "ui/sg_clock_panel.h"

#include <QCoreApplication>
#include <string>

#include "ui/sg_lang.h"

namespace {

constexpr char kGothic[] = "ＭＳ Ｐゴシック";
constexpr char kMark[] = "▶";

TLabel* MakeLabel(TForm* form, TWinParent* panel, int left, int top, int width, int height) {
  TLabel* label = form->Make<TLabel>(panel);
  label->SetBounds(left, top, width, height);
  TFont* font = label->Font();
  font->SetName(kGothic);
  font->SetHeight(-height);
  font->SetColor(clBlack);
  font->SetCharset(SHIFTJIS_CHARSET);
  label->FontChanged();
  return label;
}

// The byoyomi left on this move, or the increment; nothing without a limit.
std::string ExtraText(const TimeControl& control, const ClockFace& face) {
  if (control.Unlimited()) return Tr("SgClockPanel", "時間制限なし");
  if (face.byoyomiSeconds >= 0) {
    return QCoreApplication::translate("SgClockPanel", "秒読み %1秒")
        .arg(face.byoyomiSeconds)
        .toStdString();
  }
  if (control.incrementMs <= 0) return "";
  return QCoreApplication::translate("SgClockPanel", "加算 %1秒")
      .arg(control.incrementMs / 1000)
      .toStdString();
}

}  // namespace

// Sente's clock first, as the turn label names Sente first.
SgClockPanel::SgClockPanel(TForm* form, TWinParent* panel) {
  for (Side side : {Sente, Gote}) {
    const int top = 112 + 68 * side;
    frames[side] = form->Make<TBevel>(panel);
    frames[side]->SetBounds(8, top, 105, 62);
    Texts& t = texts[side];
    t.mark = MakeLabel(form, panel, 12, top + 5, 12, 12);
    t.name = MakeLabel(form, panel, 26, top + 5, 84, 12);
    t.main = MakeLabel(form, panel, 16, top + 22, 92, 16);
    t.extra = MakeLabel(form, panel, 16, top + 44, 92, 12);
  }
}

void SgClockPanel::Show(const SgMatch& match) {
  SetVisible(match.State() != MatchState::Off);
  if (!visible) return;
  const SgClock& clock = match.Clock();
  for (Side side : {Sente, Gote}) {
    const ClockFace face = clock.Face(side);
    const Texts& t = texts[side];
    const bool marked = match.InProgress() && clock.Turn() == side;
    t.mark->SetCaption(marked ? kMark : "");
    t.name->SetCaption(match.Settings().names[side]);
    t.main->SetCaption(MainTimeText(face));
    t.extra->SetCaption(ExtraText(clock.Control(side), face));
  }
}

void SgClockPanel::SetVisible(bool on) {
  if (visible == on) return;
  visible = on;
  for (Side side : {Sente, Gote}) {
    frames[side]->SetVisible(on);
    for (TLabel* label : {texts[side].mark, texts[side].name, texts[side].main, texts[side].extra})
      label->SetVisible(on);
  }
}
