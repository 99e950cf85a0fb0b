#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fileio/autosave.h"
#include "record/kifu.h"
#include "record/kifu_tree.h"
#include "record/line_board.h"
#include "rules/sg_ban.h"
#include "tk/controls.h"
#include "tk/dialogs.h"
#include "tk/forms.h"
#include "tk/lists.h"
#include "tk/menus.h"
#include "tk/timer.h"
#include "ui/sg_access.h"
#include "ui/sg_game.h"
#include "ui/sg_kifu.h"
#include "ui/sg_lang.h"
#include "ui/sg_match.h"
#include "ui/sg_settings.h"

class SgClockPanel;

// The settings that keep the view's options between runs.
constexpr char kKifuPaneKey[] = "view/kifu";
constexpr char kFlippedKey[] = "view/flipped";
constexpr char kLastMoveKey[] = "view/lastmove";
constexpr char kZoomKey[] = "view/zoom";  // the window's size in percent of the designed one

// The designed font heights of the turn and mode labels; a longer text (a long move number, the
// English) makes them smaller.
constexpr int kTurnFontHeight = -16;
constexpr int kModeFontHeight = -19;

// The main window: the board between the two piece stands, the side panel, the status bar, the
// main menu and the board's context menu. It owns the game for its whole life.
class TSgMainForm : public TForm {
 public:
  TSgMainForm();
  ~TSgMainForm() override;

  // Components, created by LoadDesign and owned by the form. They keep the names the form's
  // designer gave them, which say little (K4 is File > Open), so each is glossed with what it
  // is on screen.
  TStatusBar* StatusBar1 = nullptr;    // the status bar along the bottom
  TPaintBox* Ban = nullptr;            // the board (盤)
  TPanel* Panel1 = nullptr;            // the side panel on the right
  TMainMenu* MainMenu1 = nullptr;      // the menu bar
  TMenuItem* FileF1 = nullptr;         // File (ファイル)
  TMenuItem* ExitX1 = nullptr;         // File > Exit (終了)
  TMenuItem* KRF1 = nullptr;           // File > Recent files (最近使ったファイル)
  TMenuItem* N4 = nullptr;             // the View menu's separator before Language
  TMenuItem* KL1 = nullptr;            // View > Language (言語)
  TMenuItem* KLJ1 = nullptr;           // View > Language > Japanese (日本語)
  TMenuItem* KLE1 = nullptr;           // View > Language > English
  TMenuItem* KLD1 = nullptr;           // View > Language > the desktop's
  TMenuItem* HelpH1 = nullptr;         // Help (ヘルプ)
  TLabel* Title = nullptr;             // the panel's "REzo" title
  TMenuItem* KN1 = nullptr;            // File > New (新規)
  TMenuItem* KA1 = nullptr;            // Help > About (バージョン情報)
  TMenuItem* KR1 = nullptr;            // Game (実行)
  TMenuItem* KR2 = nullptr;            // Game > Play (対局)
  TMenuItem* KI1 = nullptr;            // Board > Input a Move (指し手入力)
  TMenuItem* KB1 = nullptr;            // Game > Take Back (一手戻す)
  TMenuItem* KG1 = nullptr;            // Game > Resign (投了)
  TPopupMenu* PopupMenu1 = nullptr;    // the board's context menu
  TMenuItem* K1 = nullptr;             // context menu > Take Back (一手戻す)
  TMenuItem* K2 = nullptr;             // context menu > Resign (投了)
  TMenuItem* K3 = nullptr;             // context menu > Cancel (キャンセル)
  TPaintBox* Dai1 = nullptr;           // Gote's piece stand (駒台), left of the board
  TPaintBox* Dai0 = nullptr;           // Sente's piece stand, right of the board
  TOpenDialog* OpenDialog1 = nullptr;  // File > Open's file dialog
  TSaveDialog* SaveDialog1 = nullptr;  // File > Save's file dialog
  TMenuItem* K4 = nullptr;             // File > Open (開く)
  TMenuItem* KS1 = nullptr;            // File > Save (保存)
  TMenuItem* N1 = nullptr;             // the File menu's separator
  TBevel* Bevel1 = nullptr;            // the frame round ModeLabel
  TLabel* ModeLabel = nullptr;         // "対局モード", the mode the board is in
  TBevel* Bevel2 = nullptr;            // the frame round TurnLabel
  TLabel* TurnLabel = nullptr;         // the move count (手数)
  // Added after the designed components: the match's pause and resume, after the designed items
  // of the Game menu.
  TMenuItem* N2 = nullptr;   // the Game menu's separator
  TMenuItem* KP1 = nullptr;  // Game > Pause (中断)
  TMenuItem* KC1 = nullptr;  // Game > Resume (再開)
  // The Edit menu, between the Game menu and Help.
  TMenuItem* EditE1 = nullptr;  // Edit (編集)
  TMenuItem* KK1 = nullptr;     // Edit > Copy the record (棋譜をコピー)
  TMenuItem* KY1 = nullptr;     // Edit > Copy the position (局面をコピー), a submenu
  TMenuItem* KY2 = nullptr;     // ... > as SFEN
  TMenuItem* KH1 = nullptr;     // Edit > Paste (貼り付け)

  // The review pane right of the designed window, shown by View > Record: the players, the
  // moves of the line followed, the moves that could be played instead of the next one, and the
  // comment of the shown position.
  TPanel* KifuPanel = nullptr;
  TLabel* PlayersLabel = nullptr;
  TListView* KifuList = nullptr;
  TListView* BranchList = nullptr;
  TMemo* CommentMemo = nullptr;
  TPopupMenu* KifuMenu = nullptr;  // the move list's context menu
  TMenuItem* KM1 = nullptr;        // > make this variation the main line (本譜にする)
  TMenuItem* KM2 = nullptr;        // > delete this variation (変化を削除)
  TMenuItem* N3 = nullptr;         // the Game menu's separator before the steps
  TMenuItem* KF1 = nullptr;        // Game > To the start (最初へ)
  TMenuItem* KP2 = nullptr;        // Game > One move back (一手戻る)
  TMenuItem* KN2 = nullptr;        // Game > One move on (一手進む)
  TMenuItem* KE1 = nullptr;        // Game > To the end (最後へ)
  TMenuItem* ViewV1 = nullptr;     // View (表示)
  TMenuItem* VK1 = nullptr;        // View > Record (棋譜): the review pane
  TMenuItem* VF1 = nullptr;        // View > Turn the board round (盤面反転)
  TMenuItem* VL1 = nullptr;        // View > Mark the last move (最終手を表示)
  TMenuItem* VZ1 = nullptr;        // View > Zoom (拡大), a submenu: the sizes, then
  TMenuItem* N5 = nullptr;         // > a separator,
  TMenuItem* VZI1 = nullptr;       // > one size larger (大きく), Ctrl++
  TMenuItem* VZO1 = nullptr;       // > one size smaller (小さく), Ctrl+-
  TMenuItem* VN1 = nullptr;        // View > Move notation (棋譜の表記), a submenu
  TMenuItem* VNJ1 = nullptr;       // ... > Japanese (日本語)
  TMenuItem* VNW1 = nullptr;       // ... > Western (西洋式)
  TMenuItem* VNU1 = nullptr;       // ... > USI
  TMenuItem* VNL1 = nullptr;       // ... > as the window's language has it (言語に合わせる)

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
  void BanKeyDown(TObject* sender, int& key, TShiftState shift);
  void Dai0KeyDown(TObject* sender, int& key, TShiftState shift);
  void Dai1KeyDown(TObject* sender, int& key, TShiftState shift);
  void KI1Click(TObject* sender);
  void BoxEnter(TObject* sender, bool byKey);
  void BoxExit(TObject* sender, bool byKey);
  void KR2Click(TObject* sender);
  void KG1Click(TObject* sender);
  void K2Click(TObject* sender);
  void KP1Click(TObject* sender);
  void KC1Click(TObject* sender);
  void KRF1Popup(TObject* sender);
  // View > Language: the language chosen is remembered and shown at once.
  void ChooseLanguage(SgLanguage language);
  // View > Move notation: the notation chosen is remembered and the moves written in it at once.
  void ChooseNotation(SgNotation notation);
  // Shows every text in the language in use; runs when the language changes.
  void Retranslate();
  void KK1Click(TObject* sender);
  void KY2Click(TObject* sender);
  void KH1Click(TObject* sender);

  // The game, read-only for those who only look at it: the position shown, and the record
  // with the line followed.
  const SgBan& Game() const { return sgBan; }
  // The match, and the clocks in the panel once a match has been started (else null).
  const SgMatch& Match() const { return match; }
  const SgClockPanel* ClockPanel() const { return clockPanel.get(); }
  // Starts a match as 対局 does once its dialog has been answered with `settings`.
  void StartMatch(const MatchSettings& settings);
  // What the clocks' timer runs: ends the game when the flag has fallen, else shows the clocks
  // and sets the timer for their next change. Tests call it in place of waiting for the timer.
  void ClockTick();
  // Test seam: the clocks of the next match read time from `now`.
  void UseTimeSource(TimeSource now) { match.UseTimeSource(std::move(now)); }
  const SgGame& Review() const { return game; }

  // The review pane and the position shown.
  bool KifuPaneShown() const { return KifuPanel->Visible(); }
  void ShowKifuPane(bool on);
  void StepTo(std::size_t ply);
  void StepBy(int moves);

  // View > Zoom: the window's size in percent of the designed one (100, 125, 150 or 200).
  int ZoomPercent() const { return zoomPercent; }
  // Chooses a size as the menu does, remembered in the settings; StepZoom goes the given
  // number of sizes up or down, stopping at the ends.
  void ChooseZoom(int percent);
  void StepZoom(int steps);

  // Opens `path` as File > Open would, once the board has first been drawn (so the status text
  // it leaves is not painted over).
  void OpenAtStart(const std::string& path) { startFile = path; }
  // Opens `path` as File > Open does once a file is chosen.
  void OpenFile(const std::string& path);
  // Opens `path` after asking about an unsaved game: a dropped file, a recent file.
  void OpenAfterAsking(const std::string& path);

  // Keeps the game in this run's autosave file from now on (see fileio/autosave.h) and, once
  // the board has first been drawn, offers the game that a run which did not end normally left.
  void StartAutosave();
  // The game goes to the autosave now, and is on disk when this returns: the program is about
  // to end without a normal exit.
  void FlushAutosave();
  // Asks whether to save the game before it is left, when it differs from the one last opened
  // or saved (Exit, New, Open, a drop, a paste): true when it may go, saved or deliberately not;
  // false for Cancel, or a save cancelled or failed, which keep it. `title` names the box.
  bool MayLeaveGame(const char* title);
  // Saves the game to `path` as File > Save does once a file is chosen, in the format its name
  // tells (a .kqv for a name of no other format); false when it was not written.
  bool SaveAs(const std::string& path);

 private:
  // Creates the components from the form's design and connects their events.
  void LoadDesign();
  void ConnectKeys(TPaintBox* box, TKeyEvent onKeyDown);
  // Adds a menu item whose caption is `designed` (marked with TrMark under "SgMain") in the
  // language in use, kept so by Retranslate.
  TMenuItem* AddItem(TMenuItem* parent, const char* designed);
  // Shows `designed` (marked under "SgMain") in the status bar in the language in use.
  void ShowStatus(const char* designed);
  // Shows what `text` makes in the status bar; it makes it again when the language changes.
  void ShowStatus(std::function<std::string()> text);
  // File > Recent files as the settings list them, a missing file greyed.
  void ShowRecentFiles();
  void ShowLanguageChecks();
  void RememberFile(const std::string& path);

  void NewGame();
  // Builds the review pane (hidden) and connects its events, and the View menu and the Game
  // menu's steps.
  void LoadReviewPane();
  void LoadReviewMenus();
  void SetFlipped(bool on);
  void SetMarksLastMove(bool on);
  // View > Zoom (sg_zoom.cpp): its items, and the size shown.
  void LoadZoomMenu();
  void ZoomTo(int percent);
  void ZoomToRemembered();
  // Brings the pane up to date after the record or the position shown changed; the rows before
  // `firstChanged` are known to be as they were.
  void ShowReview(int firstChanged = 0);
  void ShowShown();
  void ShowBranches();
  void ShowComment();
  std::string KifuRowText(int row) const;
  // Move notation (sg_notation.cpp): the menu, and a move as the list writes it, move `i` of
  // the line followed or `te` made on `before`.
  void LoadNotationMenu();
  void ShowNotationChecks();
  SgNotation ShownNotation() const;
  std::string LineMoveText(std::size_t i) const;
  std::string MoveText(const SgBan& before, const Sashite& te) const;
  void BranchChosen(int row);
  void CommentEdited();
  void PromoteVariation();
  void DeleteVariation();
  // Makes a move or a drop on the board and records it after the shown position.
  bool PlayMove(SquareIndex from, SquareIndex to, bool promote, KomaKind kind = FU);
  void UndoMove();
  void ClickBan(int file, int rank);
  bool ClickDai(Side side, int index);
  // Every change to the game's record ends here (a move, a drop, a take-back, a comment, a
  // variation followed, promoted or deleted), and the autosave follows it.
  void GameChanged();
  // The one place the autosave follows the game.
  void KeepAutosave();
  void OfferRestore();
  void AtStart();
  bool SelectBan(int x, int y);
  bool MoveSelected(int x, int y);
  bool DropSelected(int x, int y);
  bool AskPromotion(SquareIndex from);
  // The board read takes the game's place, and `record` becomes the game's record.
  void TakeGame(Kifu record, SgBan* trial);
  void Busy(const std::function<void()>& work);
  // The one way a record becomes the game, from a file or a paste: `read` reads it onto a
  // trial board on the reading thread; the game changes only when the record opened (whole, or
  // up to a refused move when the user says so). False, with the reason shown, otherwise.
  bool OpenRecord(const std::function<void(SgBan*, RecordRead*)>& read);
  bool AskPartialOpen(const RecordRead& read);
  // Save: asks for a file and writes the record; false when cancelled or not written.
  bool SaveGame();
  bool SaveFile(const std::string& path, const RecordKind& kind);
  // The game as it stands is the one last started, opened or saved.
  void MarkSaved();
  bool HasUnsavedMoves() const;
  void Redraw();
  // The board and the stands alone, the labels and the status text left as they are.
  void DrawBoxes();
  void ShowTurn();
  // The status text of a redraw: whose turn it is, or how the match ended.
  std::string BoardStatusText() const;

  // Match play (sg_main_match.cpp).
  void LeaveMatch();
  // Whether the side on move may move now; if not, the status bar says why. A fallen flag
  // ends the game here, at the moment of the move.
  bool MayMove();
  // Books a move just made on the board to the match.
  void Moved();
  void TakenBack();
  void Resign();
  // Shows both clocks and sets the timer for the next change of the running one.
  void ShowClocks();
  void ShowGameOver();
  void RecordMatch();
  void ShowMode();

  // Keyboard play (sg_keys.cpp).
  void OrderTabs();
  bool ShowsCursor(const TPaintBox* box) const;
  int DaiCursor(Side side) const;
  void KeysInUse();
  void MouseInUse();
  void CancelSelection();
  void DaiKeyDown(Side side, int* key);

  // What assistive technology reads (sg_main_access.cpp): the boxes' descriptions, told after
  // every drawing, and the announcement of each change of the game.
  void ConnectAccess();
  void TellAccess();
  void AnnouncePosition();
  void AnnounceTurn(const char* designed);

  // Typed moves (sg_typed.cpp): the line box, starting with `start`, and the move it takes.
  void EnterMove(const std::string& start);
  std::string PlayTyped(const std::string& text);

  SgBan sgBan;
  BanAccess banAccess{sgBan};
  DaiAccess dai0Access{sgBan, true};
  DaiAccess dai1Access{sgBan, false};
  SgGame game;
  mutable LineBoard lineBoard;           // the line's positions, for the notations that ask them
  std::vector<std::string> branchTexts;  // what the list of alternatives shows           // the
                                         // record; sgBan shows its line after game.Shown() moves
  KifuDigest savedDigest;                // the record of the game as last started, opened or saved
  bool loading = false;                  // a record is being read on another thread
  std::string startFile;
  SgMatch match;
  std::unique_ptr<SgClockPanel> clockPanel;
  TTimer* clockTimer = nullptr;
  int beeped = 0;  // the byoyomi second last rung for, on this move
  // The designed texts of the menus, of the mode label and of the status bar now.
  std::vector<std::pair<TMenuItem*, const char*>> menuTexts;
  const char* modeText = "";
  std::function<std::string()> statusText = [] { return std::string(); };
  std::vector<TMenuItem*> recentItems;
  std::vector<TMenuItem*> zoomItems;  // View > Zoom's sizes, smallest first
  int zoomPercent = 100;
  std::string recordPath;  // the file the game was last opened from or saved to
  Autosave autosave;
  std::string autosaveText;  // a buffer the autosave gave back, for the next text to be made in
  bool restoreAtStart = false;
  bool restored = false;      // a game the autosave gave back counts as unsaved until saved or left
  bool startPending = false;  // AtStart is queued
};

extern TSgMainForm* SgMainForm;
