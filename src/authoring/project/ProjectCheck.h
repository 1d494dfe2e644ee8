#pragma once

#include "package/BookKind.h"

#include <QList>
#include <QString>
#include <functional>

class CProject;

// How much a problem of a project matters.
enum class ProblemWeight {
    Note,         // no harm to the book (what an interrupted run left, a title number to replace)
    Misbehaves,   // the book is built, but the pen will not play what the author expects
    StopsInstall, // Install fails (Build succeeds)
    StopsBuild,   // Build fails, and so does Install
};

// One problem of a project: the file it is about (relative to the project folder, "B/" for group
// B; empty for the project as a whole), the OID when it concerns one, and the reason.
struct ProjectProblem {
    ProblemWeight weight = ProblemWeight::Misbehaves;
    QString strFile;
    int nOid = -1; // -1: no OID
    QString strReason;
    bool operator==(const ProjectProblem&) const = default;
};

// What the check is to assume: the book kind to build and, for an install, the pen (its root,
// ending with "/") and the title number (0: the first free one, as Install proposes it).
struct ProjectCheckRequest {
    BookKind kind = BOOK_SMART;
    QString strPenRoot;
    int nTitleNumber = 0;
    // Also note the sounds whose loudness stands out (BookLoudness: farther from the book's
    // median than the setting, a true peak too high, long silence). This decodes every sound
    // not measured before, on every core; Build and Install, which only ask what stops them,
    // leave it out.
    bool bLoudness = false;
    // Called on the calling thread while the sounds are measured (a window handles its events).
    std::function<void()> whileMeasuring;
};

// Every problem that would make Build or Install of the open project fail or the book misbehave,
// found in one pass over its sounds (each one's first frame header and its end, never decoded)
// and two listings of each folder (one for what the sound list passes over, one for other names).
// The sound list must be loaded (with or without its stream information); nothing in the project or
// on the pen is changed. Problems come in the order of the project as a whole, the cover, the rows
// of the list, then the files the list passes over.
QList<ProjectProblem> CheckProject(const CProject& project, const ProjectCheckRequest& request);

// Whether any of the problems stops Build (bInstall: or Install).
bool StopsWork(const QList<ProjectProblem>& problems, bool bInstall);
// The file, the OID and the reason of a problem in one line, as the check's lists show it.
QString ProblemText(const ProjectProblem& problem);
// "stops-build", "stops-install", "misbehaves", "note": the weight's name for scripts.
QString ProblemWeightName(ProblemWeight weight);
