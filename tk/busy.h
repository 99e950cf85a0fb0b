#pragma once

#include <functional>

// Long work without a frozen window: `work` runs on a second thread while this one goes on
// painting the windows (a closed dialog's pixels do not stay on screen), the busy cursor shows
// and the user's input waits. `work` must touch no control; whatever it throws is thrown here.
// The thread failing to start throws here too (std::system_error, or std::bad_alloc); the
// cursor is restored on every way out.
void RunBusy(const std::function<void()>& work);
