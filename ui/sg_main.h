#pragma once

#include <string>

#include "rules/sg_ban.h"
#include "tk/controls.h"
#include "tk/dialogs.h"
#include "tk/forms.h"
#include "tk/menus.h"

// The turn label's designed font height; a long move number makes it smaller.
constexpr int kTurnFontHeight = -16;

// The main window: the board between the two piece stands, the side panel, the status bar, the
// main menu and the board's context menu. It owns the game for its whole life.
class TSgMainForm : public TForm {
 public:
  TSgMainForm();
  ~TSgMainForm() override;

  // Components, created by LoadDesign and owned by the form.
  TStatusBar* StatusBar1 = nullptr;
  TPaintBox* Ban = nullptr;
  TPanel* Panel1 = nullptr;
  TMainMenu* MainMenu1 = nullptr;
  TMenuItem* FileF1 = nullptr;
  TMenuItem* ExitX1 = nullptr;
  TMenuItem* HelpH1 = nullptr;
  TLabel* Title = nullptr;
  TMenuItem* KN1 = nullptr;
  TMenuItem* KA1 = nullptr;
  TMenuItem* KR1 = nullptr;
  TMenuItem* KR2 = nullptr;
  TMenuItem* KB1 = nullptr;
  TMenuItem* KG1 = nullptr;
  TPopupMenu* PopupMenu1 = nullptr;
  TMenuItem* K1 = nullptr;
  TMenuItem* K2 = nullptr;
  TMenuItem* K3 = nullptr;
  TPaintBox* Dai1 = nullptr;
  TPaintBox* Dai0 = nullptr;
  TOpenDialog* OpenDialog1 = nullptr;
  TSaveDialog* SaveDialog1 = nullptr;
  TMenuItem* K4 = nullptr;
  TMenuItem* KS1 = nullptr;
  TMenuItem* N1 = nullptr;
  TBevel* Bevel1 = nullptr;
  TLabel* ModeLabel = nullptr;
  TBevel* Bevel2 = nullptr;
  TLabel* TurnLabel = nullptr;

  // Event handlers, connected by LoadDesign.
  void ExitX1Click(TObject* sender);
  void BanPaint(TObject* sender);
  void BanMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void KA1Click(TObject* sender);
  void KN1Click(TObject* sender);
  void KB1Click(TObject* sender);
  void K1Click(TObject* sender);
  void K3Click(TObject* sender);
  void Dai0MouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void Dai1MouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void K4Click(TObject* sender);
  void KS1Click(TObject* sender);
  void FormCloseQuery(TObject* sender, bool& canClose);

  // The game, read-only for those who only look at it.
  const SgBan& Game() const { return sgBan; }

 private:
  // Creates the components from the form's design and connects their events.
  void LoadDesign();

  void NewGame();
  void UndoMove();
  bool SelectBan(int x, int y);
  bool MoveSelected(int x, int y);
  bool DropSelected(int x, int y);
  bool AskPromotion(SquareIndex from);
  bool LoadRecord(const std::string& path);
  bool ReplayRecord(const std::string& path);
  // Save: asks for a file and writes the record; false when cancelled or not written.
  bool SaveGame();
  // The game as it stands is the one last started, opened or saved.
  void MarkSaved();
  bool HasUnsavedMoves() const;
  void Redraw();
  void ShowTurn();

  SgBan sgBan;
  std::string savedRecord;  // the record of the game as last started, opened or saved
  bool loading = false;     // a record is being read on another thread
};

extern TSgMainForm* SgMainForm;
