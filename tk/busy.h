#pragma once

#include <functional>

// Long work without a frozen window: `work` runs on a second thread while this one goes on
// painting the windows (a closed dialog's pixels do not stay on screen) and the busy cursor
// shows. The user's input that arrives meanwhile (mouse buttons and moves, keys and shortcuts,
// the wheel, touch, drags and drops, requests to close a window) is dropped, never delivered
// once the work is done; `refused`, when given, is called for each press, key, drop or close
// request so the window can say why nothing happened. `work` must touch no control; whatever
// it throws is thrown here. The thread failing to start throws here too (std::system_error,
// or std::bad_alloc); the cursor is restored and the input let through on every way out.
void RunBusy(const std::function<void()>& work, const std::function<void()>& refused = nullptr);
