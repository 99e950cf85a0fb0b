#pragma once

// Event handlers run on behalf of Qt, which cannot pass an exception on. The toolkit calls every
// handler through CallHandler: what the handler throws goes to the application's exception
// display, and the message loop goes on.

#include <utility>

// Shows the exception being handled; to be called inside a catch block. While its box is open,
// further exceptions are dropped, so a handler that keeps failing cannot stack boxes.
void ShowHandlerException() noexcept;

template <class Handler, class... Args>
void CallHandler(const Handler& handler, Args&&... args) {
  if (!handler) return;
  try {
    handler(std::forward<Args>(args)...);
  } catch (...) {
    ShowHandlerException();
  }
}
