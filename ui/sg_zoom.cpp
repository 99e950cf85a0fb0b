// 表示 > 拡大: the whole window shown larger, drawn as the designed window is on a screen of
// that device pixel ratio, so it stays sharp and clicks keep landing on the squares drawn.

#include <algorithm>
#include <array>

#include "ui/sg_lang.h"
#include "ui/sg_main.h"
#include "ui/sg_settings.h"

namespace {

// The sizes offered, in percent of the designed window; the first is the designed one.
constexpr std::array<int, 4> kZoomSteps = {100, 125, 150, 200};
constexpr std::array<const char*, 4> kZoomTexts = {
    TrMark("SgMain", "100%(&1)"), TrMark("SgMain", "125%(&2)"), TrMark("SgMain", "150%(&3)"),
    TrMark("SgMain", "200%(&4)")};

// The step the settings name; a size not offered gives the designed one.
int RememberedZoom() {
  const int percent =
      Settings().Number(kZoomKey, kZoomSteps.front(), kZoomSteps.front(), kZoomSteps.back());
  const bool offered = std::find(kZoomSteps.begin(), kZoomSteps.end(), percent) != kZoomSteps.end();
  return offered ? percent : kZoomSteps.front();
}

}  // namespace

void TSgMainForm::LoadZoomMenu() {
  VZ1 = AddItem(ViewV1, TrMark("SgMain", "拡大(&Z)"));
  for (std::size_t i = 0; i < kZoomSteps.size(); ++i) {
    TMenuItem* item = AddItem(VZ1, kZoomTexts[i]);
    item->SetChecked(i == 0);
    item->OnClick = [this, i](TObject*) { ChooseZoom(kZoomSteps[i]); };
    zoomItems.push_back(item);
  }
  N5 = AddItem(VZ1, "-");
  VZI1 = AddItem(VZ1, TrMark("SgMain", "大きく(&I)"));
  VZI1->SetShortCut(scZoomIn);
  VZI1->OnClick = [this](TObject*) { StepZoom(1); };
  VZO1 = AddItem(VZ1, TrMark("SgMain", "小さく(&O)"));
  VZO1->SetShortCut(scZoomOut);
  VZO1->OnClick = [this](TObject*) { StepZoom(-1); };
  VZO1->SetEnabled(false);
}

void TSgMainForm::ZoomToRemembered() { ZoomTo(RememberedZoom()); }

void TSgMainForm::ChooseZoom(int percent) {
  ZoomTo(percent);
  Settings().SetNumber(kZoomKey, zoomPercent);
}

// One step larger or smaller; the ends stay where they are.
void TSgMainForm::StepZoom(int steps) {
  const auto* at = std::find(kZoomSteps.begin(), kZoomSteps.end(), zoomPercent);
  const auto index =
      std::clamp<std::ptrdiff_t>((at - kZoomSteps.begin()) + steps, 0, kZoomSteps.size() - 1);
  if (kZoomSteps[index] != zoomPercent) ChooseZoom(kZoomSteps[index]);
}

// The labels that fit their texts into their frames fit them again at the new size, and the
// boxes are drawn at their new ratio.
void TSgMainForm::ZoomTo(int percent) {
  for (std::size_t i = 0; i < kZoomSteps.size(); ++i) {
    zoomItems[i]->SetChecked(kZoomSteps[i] == percent);
  }
  VZI1->SetEnabled(percent != kZoomSteps.back());
  VZO1->SetEnabled(percent != kZoomSteps.front());
  if (percent == zoomPercent) return;
  zoomPercent = percent;
  SetZoom(percent / 100.0);
  ShowMode();
  ShowTurn();
  DrawBoxes();
}
