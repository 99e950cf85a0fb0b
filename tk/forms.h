#pragma once

// The form (a top-level window with a menu bar and a client area) and the application object:
// start-up, the message loop, modal message boxes and the display of an escaping exception.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "controls.h"
#include "menus.h"

class QMainWindow;

enum TFormBorderStyle : std::uint8_t { bsNone, bsSingle, bsSizeable, bsDialog };
enum TBorderIconFlag : std::uint8_t { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };
using TBorderIcons = std::uint8_t;
enum TPosition : std::uint8_t { poDesigned, poDefault, poDefaultPosOnly, poScreenCenter };

// A top-level window. It owns the components made through Make; their widgets live in its
// client area (below the menu bar), positioned in client pixels.
class TForm : public TWinParent {
 public:
  TForm();
  ~TForm() override;

  // Creates a component that the form owns until it is destroyed.
  template <class T, class... Args>
  T* Make(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    components.push_back(std::move(component));
    return raw;
  }

  std::string Caption() const;
  void SetCaption(const std::string& text);  // UTF-8
  int ClientWidth() const;
  int ClientHeight() const;
  void SetClientSize(int width, int height);
  void SetBorderStyle(TFormBorderStyle style);
  void SetBorderIcons(TBorderIcons icons);
  void SetPosition(TPosition position);
  TFont* Font() { return &font; }
  void FontChanged();
  // How many times larger than designed the client area is shown (controls.h, ZoomOf): the
  // client size, the controls' bounds and every position the window code sees stay designed
  // pixels. 1 unless set; the menu bar stays as the desktop draws it.
  double Zoom() const;
  void SetZoom(double zoom);
  void SetMenu(TMainMenu* menu);
  void Show();
  // Closes the window, by this call or by the window's close button; closing the main form ends
  // the message loop. OnCloseQuery is asked first and may keep the window open.
  void Close();
  std::function<void(TObject* sender, bool& canClose)> OnCloseQuery;
  // Runs `call` from the message loop once the events already waiting have been handled (a
  // paint among them); dropped when the form goes first.
  void Later(std::function<void()> call);
  // Called with the path of a local file dropped on the window, as the bytes of its name (which
  // need not be UTF-8). While it is set the window
  // accepts drags that carry exactly one local file, and no others.
  void SetOnDropFile(std::function<void(const std::string& path)> handler);
  // Runs once the application's catalogues have changed (TApplication::SetCatalogues), so the
  // form can show its texts in the new language.
  TNotifyEvent OnLanguageChange;

  QWidget* ClientWidget() const override;
  QMainWindow* Window() const { return window; }

 private:
  // Sizes the client area, and the window round it, for the client size at the zoom.
  void FitClient();

  QMainWindow* window;
  QWidget* client;
  TFont font;
  std::string caption;
  std::vector<std::unique_ptr<TObject>> components;
};

// The toolkit's exception: what escapes start-up or the message loop is shown to the user.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
};

constexpr int MB_OK = 0x0;
constexpr int MB_YESNOCANCEL = 0x3;
constexpr int MB_YESNO = 0x4;
constexpr int MB_DEFBUTTON1 = 0x0;
constexpr int MB_DEFBUTTON2 = 0x100;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

class TApplication {
 public:
  TApplication();
  ~TApplication();

  // Starts the windowing system. The program takes no arguments: Qt is given only the program's
  // name (argv[0]), so nothing on the command line changes the window.
  void Initialize(int& argc, char** argv);
  // Creates a form of class T and stores it in *ref; the first one becomes the main form.
  // The application owns its forms.
  template <class T>
  void CreateForm(T** ref) {
    auto form = std::make_unique<T>();
    *ref = form.get();
    AddForm(std::move(form));
  }
  // Shows the main form and runs the message loop until it closes.
  void Run();
  // Calls `call` from the message loop (a modal box's included) whenever `fd` can be read.
  // Call after Initialize.
  void WatchDescriptor(int fd, std::function<void()> call);
  TForm* MainForm() const { return forms.empty() ? nullptr : forms.front().get(); }
  // Puts the translation catalogues at `paths` (.qm files; ":/" names a built-in one) in place of
  // those in use: Qt's own dialogs and buttons look their texts up there, as Tr-style lookups
  // do. Each form hears of it through OnLanguageChange once the events of the moment are
  // handled. False when a catalogue would not load; the others are in use.
  bool SetCatalogues(const std::vector<std::string>& paths);

  // A modal message box without an icon; answers IDOK, IDYES, IDNO or IDCANCEL. Escape and the
  // box's close button answer IDNO, or IDCANCEL where the box has a Cancel button.
  int MessageBox(const std::string& text, const std::string& caption, int flags);
  void ShowException(const Exception& e);
  // Shows the exception being handled (call it inside a catch block): an Exception as it is,
  // any other with what it says.
  void HandleException();

  // A short sound from the desktop's bell, where it has one.
  void Beep();

  // Test seam: when set, MessageBox asks this instead of showing a box.
  using MessageBoxHook =
      std::function<int(const std::string& text, const std::string& caption, int flags)>;
  void SetMessageBoxHook(MessageBoxHook hook) { messageBoxHook = std::move(hook); }
  // Test seam: when set, Beep calls this instead of ringing.
  void SetBeepHook(std::function<void()> hook) { beepHook = std::move(hook); }

 private:
  void AddForm(std::unique_ptr<TForm> form);

  std::vector<std::unique_ptr<TForm>> forms;
  MessageBoxHook messageBoxHook;
  std::function<void()> beepHook;
  struct QtApp;
  std::unique_ptr<QtApp> app;
};

// The one application object: a static, so main() can use it at once. When its loop ends Run()
// shuts down (forms, newest first, then the Qt application); a box shown later makes its own.
// Whatever is still alive at exit is left to the operating system: Qt cannot shut down then.
extern TApplication* Application;

// The window a modal box or dialog belongs to: the active one, else the main form's.
QWidget* ModalParent();
