#pragma once

#include <functional>

struct pa_context;
struct pa_threaded_mainloop;

// Every wait of the program on the sound server ends after this many seconds at the latest: a
// server that accepts the connection and never answers must not freeze the window (libpulse itself
// gives up only after half a minute).
constexpr int kServerReplySeconds = 3;

// Waits on the locked main loop until bDone() holds or kServerReplySeconds have passed; false when
// it gave up. The context's main loop wakes the wait at the deadline, so nothing polls.
bool WaitForServer(pa_threaded_mainloop* pLoop, pa_context* pContext,
                   const std::function<bool()>& bDone);
