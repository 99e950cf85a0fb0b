// The form's stored design: every component with its class, place, size, alignment, font and
// caption, the menus, the dialogs and the event connections. Positions are client pixels;
// those of the controls on Panel1 are relative to the panel.

#include <memory>
#include <string>
#include <utility>

#include "ui/sg_icon.h"
#include "ui/sg_lang.h"
#include "ui/sg_main.h"
#include "ui/sg_settings.h"

namespace {

constexpr char kGothic[] = "ＭＳ Ｐゴシック";

void SetLabelFont(TLabel* label, int height) {
  TFont* font = label->Font();
  font->SetName(kGothic);
  font->SetHeight(height);
  font->SetColor(clBlack);
  font->SetCharset(SHIFTJIS_CHARSET);
  label->FontChanged();
}

}  // namespace

// The board and the stands take the focus and the keys.
void TSgMainForm::ConnectKeys(TPaintBox* box, TKeyEvent onKeyDown) {
  box->SetTabStop(true);
  box->OnKeyDown = std::move(onKeyDown);
  box->OnEnter = [this](TObject* s, bool byKey) { BoxEnter(s, byKey); };
  box->OnExit = [this](TObject* s, bool byKey) { BoxExit(s, byKey); };
}

TMenuItem* TSgMainForm::AddItem(TMenuItem* parent, const char* designed) {
  TMenuItem* item = parent->Add(std::make_unique<TMenuItem>(Tr("SgMain", designed)));
  menuTexts.emplace_back(item, designed);
  return item;
}

void TSgMainForm::LoadDesign() {
  // object SgMainForm: TSgMainForm
  SetCaption("REzo");
  SetClientSize(539, 385);
  SetBorderStyle(bsSingle);
  SetBorderIcons(biSystemMenu | biMinimize);
  SetPosition(poDefaultPosOnly);
  SetProgramIcon(this);
  OnCloseQuery = [this](TObject* s, bool& canClose) { FormCloseQuery(s, canClose); };
  Font()->SetName(kGothic);
  Font()->SetHeight(-12);
  Font()->SetColor(clWindowText);
  Font()->SetCharset(SHIFTJIS_CHARSET);
  Font()->SetStyle(0);
  FontChanged();

  // object StatusBar1: TStatusBar
  StatusBar1 = Make<TStatusBar>(this);
  StatusBar1->SetBounds(0, 361, 539, 24);
  StatusBar1->SetAlign(alBottom);
  StatusBar1->SetSimplePanel(true);
  StatusBar1->SetSizeGrip(false);

  // object Dai1: TPaintBox
  Dai1 = Make<TPaintBox>(this);
  Dai1->SetBounds(0, 0, 32, 361);
  Dai1->SetAlign(alLeft);
  Dai1->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    Dai1MouseDown(s, b, sh, x, y);
  };
  ConnectKeys(Dai1, [this](TObject* s, int& key, TShiftState sh) { Dai1KeyDown(s, key, sh); });

  // object Panel1: TPanel
  Panel1 = Make<TPanel>(this);
  Panel1->SetBounds(416, 0, 123, 361);
  Panel1->SetAlign(alRight);

  // object Title: TLabel
  Title = Make<TLabel>(Panel1);
  Title->SetBounds(8, 8, 107, 32);
  Title->SetCaption("REzo");
  SetLabelFont(Title, -32);

  // object Bevel1: TBevel
  Bevel1 = Make<TBevel>(Panel1);
  Bevel1->SetBounds(8, 48, 105, 25);

  // object ModeLabel: TLabel
  ModeLabel = Make<TLabel>(Panel1);
  ModeLabel->SetBounds(16, 50, 86, 19);
  modeText = TrMark("SgMain", "対局モード");
  SetLabelFont(ModeLabel, kModeFontHeight);
  ShowMode();

  // object Bevel2: TBevel
  Bevel2 = Make<TBevel>(Panel1);
  Bevel2->SetBounds(8, 80, 105, 25);

  // object TurnLabel: TLabel
  TurnLabel = Make<TLabel>(Panel1);
  TurnLabel->SetBounds(16, 84, 89, 16);
  TurnLabel->SetCaption("手数");
  SetLabelFont(TurnLabel, kTurnFontHeight);

  // object Dai0: TPaintBox
  Dai0 = Make<TPaintBox>(this);
  Dai0->SetBounds(384, 0, 32, 361);
  Dai0->SetAlign(alRight);
  Dai0->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    Dai0MouseDown(s, b, sh, x, y);
  };
  ConnectKeys(Dai0, [this](TObject* s, int& key, TShiftState sh) { Dai0KeyDown(s, key, sh); });

  // object PopupMenu1: TPopupMenu
  PopupMenu1 = Make<TPopupMenu>();
  K1 = AddItem(PopupMenu1->Items(), TrMark("SgMain", "一手戻す"));
  K1->OnClick = [this](TObject* s) { K1Click(s); };
  K2 = AddItem(PopupMenu1->Items(), TrMark("SgMain", "投了"));
  K2->OnClick = [this](TObject* s) { K2Click(s); };
  K3 = AddItem(PopupMenu1->Items(), TrMark("SgMain", "キャンセル"));
  K3->OnClick = [this](TObject* s) { K3Click(s); };

  // object Ban: TPaintBox
  Ban = Make<TPaintBox>(this);
  Ban->SetBounds(32, 0, 352, 361);
  Ban->SetAlign(alClient);
  Ban->SetPopupMenu(PopupMenu1);
  Ban->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    BanMouseDown(s, b, sh, x, y);
  };
  Ban->OnPaint = [this](TObject* s) { BanPaint(s); };
  ConnectKeys(Ban, [this](TObject* s, int& key, TShiftState sh) { BanKeyDown(s, key, sh); });
  // Play starts on the board.
  Ban->SetFocus();

  // object MainMenu1: TMainMenu
  MainMenu1 = Make<TMainMenu>();
  FileF1 = AddItem(MainMenu1->Items(), TrMark("SgMain", "ファイル(&F)"));
  KN1 = AddItem(FileF1, TrMark("SgMain", "新規(&N)"));
  KN1->SetShortCut(scNew);
  KN1->OnClick = [this](TObject* s) { KN1Click(s); };
  K4 = AddItem(FileF1, TrMark("SgMain", "開く(&O)"));
  K4->SetShortCut(scOpen);
  K4->OnClick = [this](TObject* s) { K4Click(s); };
  KRF1 = AddItem(FileF1, TrMark("SgMain", "最近使ったファイル(&R)"));
  KRF1->OnPopup = [this](TObject* s) { KRF1Popup(s); };
  for (int i = 0; i < SgSettings::kRecentFiles; ++i) {
    TMenuItem* item = KRF1->Add(std::make_unique<TMenuItem>(""));
    item->OnClick = [this, i](TObject*) { OpenAfterAsking(Settings().RecentFiles().at(i)); };
    recentItems.push_back(item);
  }
  KS1 = AddItem(FileF1, TrMark("SgMain", "保存(&S)"));
  KS1->SetShortCut(scSave);
  KS1->OnClick = [this](TObject* s) { KS1Click(s); };
  N1 = AddItem(FileF1, "-");
  ExitX1 = AddItem(FileF1, TrMark("SgMain", "終了(&X)"));
  ExitX1->SetShortCut(scQuit);
  ExitX1->OnClick = [this](TObject* s) { ExitX1Click(s); };
  KR1 = AddItem(MainMenu1->Items(), TrMark("SgMain", "実行(&R)"));
  KR2 = AddItem(KR1, TrMark("SgMain", "対局(&R)"));
  KR2->OnClick = [this](TObject* s) { KR2Click(s); };
  KI1 = AddItem(KR1, TrMark("SgMain", "指し手入力(&I)"));
  KI1->OnClick = [this](TObject* s) { KI1Click(s); };
  KB1 = AddItem(KR1, TrMark("SgMain", "一手戻す(&B)"));
  KB1->SetShortCut(scUndo);
  KB1->OnClick = [this](TObject* s) { KB1Click(s); };
  KG1 = AddItem(KR1, TrMark("SgMain", "投了(&G)"));
  KG1->OnClick = [this](TObject* s) { KG1Click(s); };
  // Added to the design: the match's pause and resume.
  N2 = AddItem(KR1, "-");
  KP1 = AddItem(KR1, TrMark("SgMain", "中断(&P)"));
  KP1->OnClick = [this](TObject* s) { KP1Click(s); };
  KC1 = AddItem(KR1, TrMark("SgMain", "再開(&C)"));
  KC1->OnClick = [this](TObject* s) { KC1Click(s); };
  // Added to the design: the Edit menu, for the clipboard.
  EditE1 = AddItem(MainMenu1->Items(), TrMark("SgMain", "編集(&E)"));
  KK1 = AddItem(EditE1, TrMark("SgMain", "棋譜をコピー(&C)"));
  KK1->SetShortCut(scCopy);
  KK1->OnClick = [this](TObject* s) { KK1Click(s); };
  KY1 = AddItem(EditE1, TrMark("SgMain", "局面をコピー(&P)"));
  KY2 = AddItem(KY1, TrMark("SgMain", "SFEN(&S)"));
  KY2->OnClick = [this](TObject* s) { KY2Click(s); };
  KH1 = AddItem(EditE1, TrMark("SgMain", "貼り付け(&V)"));
  KH1->SetShortCut(scPaste);
  KH1->OnClick = [this](TObject* s) { KH1Click(s); };
  LoadReviewMenus();
  LoadZoomMenu();
  LoadNotationMenu();
  // 表示 > 言語 after the view's own items; further items go before it.
  N4 = AddItem(ViewV1, "-");
  KL1 = AddItem(ViewV1, TrMark("SgMain", "言語(&G)"));
  KLJ1 = AddItem(KL1, TrMark("SgMain", "日本語(&J)"));
  KLJ1->OnClick = [this](TObject*) { ChooseLanguage(SgLanguage::Japanese); };
  KLE1 = AddItem(KL1, TrMark("SgMain", "English(&E)"));
  KLE1->OnClick = [this](TObject*) { ChooseLanguage(SgLanguage::English); };
  KLD1 = AddItem(KL1, TrMark("SgMain", "デスクトップの言語(&D)"));
  KLD1->OnClick = [this](TObject*) { ChooseLanguage(SgLanguage::Desktop); };
  HelpH1 = AddItem(MainMenu1->Items(), TrMark("SgMain", "ヘルプ(&H)"));
  KA1 = AddItem(HelpH1, TrMark("SgMain", "バージョン情報(&A)"));
  KA1->OnClick = [this](TObject* s) { KA1Click(s); };
  ShowRecentFiles();
  ShowLanguageChecks();
  SetMenu(MainMenu1);
  SetOnDropFile([this](const std::string& path) { OpenAfterAsking(path); });
  OnLanguageChange = [this](TObject*) { Retranslate(); };

  // object OpenDialog1: TOpenDialog
  OpenDialog1 = Make<TOpenDialog>();
  OpenDialog1->SetFileEditStyle(fsEdit);
  OpenDialog1->SetFilter(OpenFilter());
  OpenDialog1->SetInitialDir(Settings().OpenFolder());
  OpenDialog1->SetFilterIndex(Settings().OpenFilter());

  // object SaveDialog1: TSaveDialog
  SaveDialog1 = Make<TSaveDialog>();
  SaveDialog1->SetFileEditStyle(fsEdit);
  SaveDialog1->SetFilter(SaveFilter());
  SaveDialog1->SetDefaultExt(kKqvExtension);
  SaveDialog1->SetInitialDir(Settings().SaveFolder());
  SaveDialog1->SetFilterIndex(Settings().SaveFilter());
}
