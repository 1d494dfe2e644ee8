#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

// The way a book file gets onto a pen, for both installs (a package, a coordinate book): the book
// folder that no link leads off the pen, the question before a book is replaced, the pen's check
// value, the room the book needs, a locked temporary beside the target, the copy with its
// progress, the preparation for the pen and the final name. Each installer adds its own checks
// before and its own texts after; the rules of the copy itself hold here once.

struct InstallCopyRequest {
    QString strPenRoot;               // ends with "/"
    QString strName;                  // the book's file name in USER/CUSTOM, such as "004.das"
    int nTitleNumber = 0;             // what the copy is prepared for
    QString strTemporarySuffix;       // after the temporary's fresh name, such as ".tmp"
    std::uint64_t nFreeSpaceUnit = 1; // the pen's free space is counted in these, rounded down
};

// How the copy ended. Each installer turns it into its own outcome and catalogue text, followed by
// strReason where there is one.
enum class InstallCopyOutcome {
    Installed,     // under the book's name, prepared for the pen (strWarning: the pen could not
                   // confirm the write)
    Declined,      // a book was under the name and the user kept it; nothing changed
    NoFolder,      // the book folder cannot be made, or a link leads it off the pen
    BadCheckValue, // the pen's check value fits no copy: strReason is the whole text
    NoSpace,       // the pen cannot hold the book; nothing changed
    CopyFailed,    // removing the old book to make room, the copy, the step after the preparation
                   // or the naming failed; no temporary is left
    PrepareFailed, // the copy could not be prepared for the pen; it was removed again
    TitleTaken,    // another install put a book under the name meanwhile; that one was kept
};

struct InstallCopyResult {
    InstallCopyOutcome outcome = InstallCopyOutcome::CopyFailed;
    QString strReason;  // why, in the user's words; may be empty
    QString strWarning; // Installed, but the pen could not confirm the write
};

// The catalogue's text, and the reason after it when there is one.
QString WithReason(const QString& strText, const QString& strReason);

// What an installer does while its copy runs.
class IInstallCopySteps {
public:
    virtual ~IInstallCopySteps() = default;
    // The pen has room: the copy is about to begin and nothing on the pen has changed yet.
    virtual void CopyStarting() {}
    virtual void CopyProgress(std::int64_t nTotal, std::int64_t nCopied) = 0;
    // The copy is prepared for the pen, still under its temporary name: what else the installer
    // stores in it. false fails the copy without a reason.
    virtual bool FinishCopy(const QString& /*strCopy*/) { return true; }
};

// One book file on its way onto a pen: Begin, then the installer's own work, then Copy.
class CInstallCopy {
public:
    explicit CInstallCopy(InstallCopyRequest request);

    // Makes the book folder (refused when a link leads it off the pen or round in a loop), finds
    // the target, asks confirmReplace (true: Yes) before a book there is replaced, and reads the
    // pen's check value. nullopt when the copy may go on; otherwise how it ended.
    std::optional<InstallCopyResult> Begin(const std::function<bool()>& confirmReplace);
    // "USER/CUSTOM/NAME" on the pen, as found there; empty until Begin found it.
    const QString& Target() const { return m_strTarget; }

    // Puts strSource (nSize bytes) on the pen: checks the pen's free space, copies under a fresh
    // temporary name of its own (locked while it runs, flushed to the pen), prepares the copy
    // for the pen with its check value and title number, lets the installer finish it and only
    // then gives it the book's name, replacing a book there only with the user's Yes. An earlier
    // book stays until then, unless the new one fits only in its place: then it goes before the
    // copy (refused when it is the very book to install). A failure leaves no temporary; a
    // failure of the pen says why (read-only, full, a link loop).
    InstallCopyResult Copy(const QString& strSource, std::uint64_t nSize, IInstallCopySteps& steps);

private:
    InstallCopyRequest m_request;
    QString m_strFolder;
    QString m_strTarget;
    QString m_strCheckNum;
    bool m_bReplacing = false;
};
