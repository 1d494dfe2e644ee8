#include "authoring/app/SoundJob.h"

#include "authoring/app/Busy.h"
#include "authoring/app/LexmoraHost.h"
#include "authoring/app/ProgressView.h"
#include "authoring/app/UndoHistory.h"
#include "shared/ui/AppSupport.h"
#include "shared/ui/StatusLine.h"

std::optional<Result> RunSoundJob(ILexmoraHost& host, QWidget* pWindow, const SoundJob& job,
                                  JobEnd end) {
    // The next job ends the standing result of the last Build or Install.
    CStatusLine::ClearResultIn(pWindow);
    CBusy busy(host.BusyMark());
    std::optional<Result> result;
    {
        CProgressView view(pWindow);
        // What the job replaces or deletes can be had back with Undo.
        const CUndoableChange change(host.UndoHistory());
        result = job(view);
        if (!result)
            return result;
        ::WaitMilliseconds(*result ? 500 : 1500);
    }
    if (end == JobEnd::ReloadProject)
        host.ReloadProject();
    if (!*result && !result->strError.isEmpty())
        host.SetStatusText(result->strError);
    return result;
}
