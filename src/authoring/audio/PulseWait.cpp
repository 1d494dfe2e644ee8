/*
 * Puts the caller to sleep on a locked main loop until its condition holds, with a timer on the
 * same loop that ends the wait at the deadline.
 */
#include "authoring/audio/PulseWait.h"

#include <pulse/context.h>
#include <pulse/mainloop-api.h>
#include <pulse/rtclock.h>
#include <pulse/thread-mainloop.h>
#include <pulse/timeval.h>

namespace {

struct Deadline {
    pa_threaded_mainloop* pLoop;
    bool bPassed = false;
};

void OnDeadline(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* pUser) {
    auto* pDeadline = static_cast<Deadline*>(pUser);
    pDeadline->bPassed = true;
    pa_threaded_mainloop_signal(pDeadline->pLoop, 0);
}

} // namespace

bool WaitForServer(pa_threaded_mainloop* pLoop, pa_context* pContext,
                   const std::function<bool()>& bDone) {
    if (bDone())
        return true;
    Deadline deadline{pLoop};
    pa_time_event* pEvent = pa_context_rttime_new(
        pContext, pa_rtclock_now() + static_cast<pa_usec_t>(kServerReplySeconds) * PA_USEC_PER_SEC,
        &OnDeadline, &deadline);
    if (!pEvent)
        return false;
    // The wait gives up the lock while it sleeps and any signal can end it, so the condition is
    // tested again after each one.
    while (!bDone() && !deadline.bPassed)
        pa_threaded_mainloop_wait(pLoop);
    // The timer points at deadline in this stack frame, so it must be gone before the function
    // returns.
    pa_threaded_mainloop_get_api(pLoop)->time_free(pEvent);
    // Asked once more, so that an answer arriving together with the deadline still counts.
    return bDone();
}
