#pragma once

#include "package/PackageBuilder.h"
#include "platform/Result.h"

#include <QString>
#include <cstdint>

// What an installation shows and asks: the progress window (heading, bar, detail line), the
// message pump, and the question before a book on the pen is replaced.
class IInstallView : public IBuildProgress {
public:
    virtual void SetHeading(const QString& strText) = 0;
    virtual void SetPosition(int nPosition) = 0;
    // The copy to the pen has written nCopied of nTotal bytes: by default the bar shows the
    // percentage (truncated; a total of 0 leaves it) and waiting events are handled.
    virtual void CopyProgress(std::int64_t nTotal, std::int64_t nCopied) {
        if (nTotal > 0)
            SetPosition(static_cast<int>(nCopied * 100 / nTotal));
        PumpMessages();
    }
    virtual bool ConfirmReplace(const QString& strQuestion) = 0; // Yes
};

struct InstallRequest {
    PackageSource source; // the open project
    QString strPenRoot;   // ends with "/"
    int nTitleNumber = 0; // 1 to 100
};

enum class InstallOutcome {
    Installed,     // the book is on the pen under its name, prepared for the pen
    Declined,      // a book of that number was there and the user kept it
    BuildFailed,   // the package could not be built; nothing reached the pen
    NoSpace,       // the pen cannot hold the package; nothing was copied
    CopyFailed,    // the copy failed; nothing changed on the pen but an old book that made room
    PrepareFailed, // the copy could not be prepared for the pen (or the pen's check value fits no
                   // copy: then nothing was built or copied); it was removed again (as above)
    TitleTaken,    // another install put a book under the number meanwhile; that one was kept
};

struct InstallResult {
    InstallOutcome outcome = InstallOutcome::BuildFailed;
    QString strText;    // the last text of the detail line; empty when declined
    QString strWarning; // installed, but the pen could not confirm the write (also in strText)
    bool bBuilt = false;
    QString strTarget; // "USER/CUSTOM/%03d.das" on the pen
};

// The checks before an installation starts: the cover sound and the title number (1 to 100).
// The status-line text when one fails.
Result CheckInstallInput(const PackageSource& source, int nTitleNumber);

// Where the package is built: the project folder and the book name (characters that a file name
// cannot hold replaced), ".dab".
QString PackagePath(const PackageSource& source);

// Installs the project on the pen: makes the book folder (refused when a link leads it off the
// pen), asks before replacing a book, builds
// the package, checks the pen's free space, copies the package under a temporary name (with the
// percentage on the bar, flushed to the pen) under a fresh name of its own, prepares it for the
// pen and only then gives it the book's name. A failed build never reaches the pen. An earlier book
// of that number stays until the new one has its name, unless the new one fits only in its place:
// then it is deleted before the copy.
InstallResult InstallToPen(const InstallRequest& request, IInstallView& view);
