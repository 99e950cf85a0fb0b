#include "ui/sg_match_dialog.h"

#include <QCoreApplication>
#include <string>

#include "tk/inputs.h"
#include "tk/modal_form.h"

namespace {

constexpr Millis kSecond = 1000;
constexpr Millis kMinute = 60 * kSecond;

// The kinds of control, in the order the lists offer them.
enum Kind : std::uint8_t { kNone, kByoyomi, kIncrement };

Kind KindOf(const TimeControl& control) {
  if (control.Unlimited()) return kNone;
  return control.incrementMs > 0 && control.byoyomiMs <= 0 ? kIncrement : kByoyomi;
}

// The controls a club uses most, offered as presets.
struct Preset {
  const char* name;
  TimeControl control;
};

// One side's time control as the dialog shows it: kind, main time in minutes and seconds, and
// the byoyomi or increment in seconds.
struct ControlRow {
  TGroupBox* box = nullptr;
  TComboBox* kind = nullptr;
  TSpinEdit* minutes = nullptr;
  TSpinEdit* seconds = nullptr;
  TSpinEdit* extra = nullptr;
};

class MatchDialog {
  Q_DECLARE_TR_FUNCTIONS(TSgMatchDialog)

 public:
  MatchDialog();
  void Fill(const MatchSettings& settings);
  MatchSettings Shown() const;
  bool Execute() { return form.ShowModal() == mrOk; }

 private:
  template <class T>
  T* Make(TWinParent* parent, const char* name, int left, int top, int width, int height) {
    T* control = form.Make<T>(parent);
    SetControlName(control, name);
    control->SetBounds(left, top, width, height);
    return control;
  }
  ControlRow MakeRow(const char* side, int top);
  void FillRow(const ControlRow& row, const TimeControl& control);
  TimeControl RowControl(const ControlRow& row) const;
  void KindChanged(const ControlRow& row);
  void EachSideChanged();
  void PresetChosen();
  const std::vector<Preset>& Presets() const;

  TModalForm form;
  TEdit* names[2] = {};
  TComboBox* preset = nullptr;
  ControlRow rows[2];
  TCheckBox* eachSide = nullptr;
  TRadioButton* fromShown = nullptr;
  TRadioButton* newGame = nullptr;
};

const std::vector<Preset>& MatchDialog::Presets() const {
  static const std::vector<Preset> presets = {
      {QT_TR_NOOP("10分＋秒読み30秒"), {10 * kMinute, 30 * kSecond, 0}},
      {QT_TR_NOOP("3分＋加算2秒"), {3 * kMinute, 0, 2 * kSecond}},
      {QT_TR_NOOP("秒読み30秒"), {0, 30 * kSecond, 0}},
      {QT_TR_NOOP("時間制限なし"), {0, 0, 0}},
  };
  return presets;
}

MatchDialog::MatchDialog() {
  form.SetCaption(tr("対局").toStdString());
  form.SetClientSize(400, 300);
  const char* const sideNames[2] = {QT_TR_NOOP("先手"), QT_TR_NOOP("後手")};
  const char* const editNames[2] = {"SenteName", "GoteName"};
  for (int side = 0; side < 2; ++side) {
    const int top = 12 + 28 * side;
    Make<TLabel>(&form, "", 12, top + 3, 60, 16)->SetCaption(tr(sideNames[side]).toStdString());
    names[side] = Make<TEdit>(&form, editNames[side], 96, top, 200, 22);
    names[side]->SetMaxLength(40);
  }
  Make<TLabel>(&form, "", 12, 79, 80, 16)->SetCaption(tr("持ち時間").toStdString());
  preset = Make<TComboBox>(&form, "Preset", 96, 76, 200, 22);
  for (const Preset& p : Presets()) preset->AddItem(tr(p.name).toStdString());
  preset->OnChange = [this](TObject*) { PresetChosen(); };
  rows[Sente] = MakeRow("Sente", 106);
  eachSide = Make<TCheckBox>(&form, "EachSide", 12, 164, 376, 20);
  eachSide->SetCaption(tr("後手は別の持ち時間").toStdString());
  eachSide->OnClick = [this](TObject*) { EachSideChanged(); };
  rows[Gote] = MakeRow("Gote", 186);
  rows[Sente].box->SetCaption(tr("先手").toStdString());
  rows[Gote].box->SetCaption(tr("後手").toStdString());
  fromShown = Make<TRadioButton>(&form, "FromShown", 12, 240, 180, 20);
  fromShown->SetCaption(tr("表示中の局面から").toStdString());
  newGame = Make<TRadioButton>(&form, "NewGame", 200, 240, 188, 20);
  newGame->SetCaption(tr("平手の初期局面から").toStdString());
  TButton* start = Make<TButton>(&form, "Start", 212, 266, 84, 26);
  start->SetCaption(tr("開始").toStdString());
  start->SetDefault(true);
  start->SetModalResult(mrOk);
  TButton* cancel = Make<TButton>(&form, "Cancel", 304, 266, 84, 26);
  cancel->SetCaption(tr("キャンセル").toStdString());
  cancel->SetModalResult(mrCancel);
}

ControlRow MatchDialog::MakeRow(const char* side, int top) {
  ControlRow row;
  const std::string name(side);
  row.box = Make<TGroupBox>(&form, (name + "Control").c_str(), 12, top, 376, 54);
  row.kind = Make<TComboBox>(row.box, (name + "Kind").c_str(), 8, 22, 136, 22);
  row.kind->AddItem(tr("時間制限なし").toStdString());
  row.kind->AddItem(tr("持ち時間＋秒読み").toStdString());
  row.kind->AddItem(tr("持ち時間＋加算").toStdString());
  row.minutes = Make<TSpinEdit>(row.box, (name + "Minutes").c_str(), 150, 22, 64, 22);
  row.minutes->SetRange(0, 600);
  row.minutes->SetSuffix(tr("分").toStdString());
  row.seconds = Make<TSpinEdit>(row.box, (name + "Seconds").c_str(), 218, 22, 60, 22);
  row.seconds->SetRange(0, 59);
  row.seconds->SetSuffix(tr("秒").toStdString());
  row.extra = Make<TSpinEdit>(row.box, (name + "Extra").c_str(), 290, 22, 76, 22);
  row.extra->SetRange(0, 600);
  row.extra->SetSuffix(tr("秒").toStdString());
  const ControlRow copy = row;
  row.kind->OnChange = [this, copy](TObject*) { KindChanged(copy); };
  return row;
}

void MatchDialog::Fill(const MatchSettings& settings) {
  for (Side side : {Sente, Gote}) {
    names[side]->SetText(settings.names[side]);
    FillRow(rows[side], settings.Control(side));
  }
  eachSide->SetChecked(settings.eachSide);
  EachSideChanged();
  newGame->SetChecked(settings.newGame);
  fromShown->SetChecked(!settings.newGame);
  preset->SetItemIndex(-1);
  for (std::size_t i = 0; i < Presets().size(); ++i) {
    if (!settings.eachSide && Presets()[i].control == settings.controls[Sente]) {
      preset->SetItemIndex(static_cast<int>(i));
    }
  }
}

void MatchDialog::FillRow(const ControlRow& row, const TimeControl& control) {
  const Kind kind = KindOf(control);
  row.kind->SetItemIndex(kind);
  row.minutes->SetValue(static_cast<int>(control.mainMs / kMinute));
  row.seconds->SetValue(static_cast<int>(control.mainMs / kSecond % 60));
  const Millis extra = kind == kIncrement ? control.incrementMs : control.byoyomiMs;
  row.extra->SetValue(static_cast<int>(extra / kSecond));
  KindChanged(row);
}

TimeControl MatchDialog::RowControl(const ControlRow& row) const {
  const Millis main = row.minutes->Value() * kMinute + row.seconds->Value() * kSecond;
  const Millis extra = row.extra->Value() * kSecond;
  switch (row.kind->ItemIndex()) {
    case kByoyomi:
      return {main, extra, 0};
    case kIncrement:
      return {main, 0, extra};
    default:
      return {};
  }
}

MatchSettings MatchDialog::Shown() const {
  MatchSettings settings;
  const char* const defaults[2] = {QT_TR_NOOP("先手"), QT_TR_NOOP("後手")};
  for (Side side : {Sente, Gote}) {
    settings.names[side] = names[side]->Text();
    if (settings.names[side].find_first_not_of(" \t") == std::string::npos) {
      settings.names[side] = tr(defaults[side]).toStdString();
    }
  }
  settings.eachSide = eachSide->Checked();
  settings.controls[Sente] = RowControl(rows[Sente]);
  settings.controls[Gote] = settings.eachSide ? RowControl(rows[Gote]) : settings.controls[Sente];
  settings.newGame = newGame->Checked();
  return settings;
}

// Without a limit there is no time to set.
void MatchDialog::KindChanged(const ControlRow& row) {
  const bool timed = row.kind->ItemIndex() != kNone;
  row.minutes->SetEnabled(timed);
  row.seconds->SetEnabled(timed);
  row.extra->SetEnabled(timed);
}

void MatchDialog::EachSideChanged() { rows[Gote].box->SetEnabled(eachSide->Checked()); }

// A preset sets one control for both sides.
void MatchDialog::PresetChosen() {
  const int index = preset->ItemIndex();
  if (index < 0 || index >= static_cast<int>(Presets().size())) return;
  eachSide->SetChecked(false);
  EachSideChanged();
  FillRow(rows[Sente], Presets()[index].control);
  FillRow(rows[Gote], Presets()[index].control);
}

}  // namespace

MatchSettings DefaultMatchSettings() {
  MatchSettings settings;
  settings.names[Sente] = QCoreApplication::translate("TSgMatchDialog", "先手").toStdString();
  settings.names[Gote] = QCoreApplication::translate("TSgMatchDialog", "後手").toStdString();
  settings.controls[Sente] = settings.controls[Gote] = {10 * kMinute, 30 * kSecond, 0};
  return settings;
}

bool AskMatchSettings(MatchSettings* settings) {
  MatchDialog dialog;
  dialog.Fill(*settings);
  if (!dialog.Execute()) return false;
  *settings = dialog.Shown();
  return true;
}
