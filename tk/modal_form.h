#pragma once

// A dialog form shown modally over the window it belongs to (ModalParent): the client area
// holds controls placed in pixels, as on a form, and ShowModal returns how it was closed. It
// owns the components made through Make. On Wayland it carries our own title bar, as the message
// boxes do, whose close button means what Escape means.

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "controls.h"
#include "font.h"
#include "inputs.h"

class TitleBar;

class TModalForm : public TWinParent {
 public:
  TModalForm();
  ~TModalForm() override;

  template <class T, class... Args>
  T* Make(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    components.push_back(std::move(component));
    if constexpr (std::is_base_of_v<TButton, T>) Watch(raw);
    return raw;
  }

  void SetCaption(const std::string& text);  // UTF-8
  void SetClientSize(int width, int height);
  TFont* Font() { return &font; }
  void FontChanged();
  // Shows the form and returns once it is closed: mrOk or mrCancel (Escape, the close button).
  TModalResult ShowModal();
  // Closes the form while it is shown, as a button with this result would.
  void End(TModalResult result);

  QWidget* ClientWidget() const override;

 private:
  void Watch(TButton* button);

  class Dialog;
  Dialog* dialog;
  QWidget* client;
  TitleBar* bar = nullptr;  // ours, on Wayland
  TFont font;
  std::vector<std::unique_ptr<TObject>> components;
};
