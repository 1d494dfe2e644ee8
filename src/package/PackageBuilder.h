#pragma once

#include "package/BookKind.h"
#include "package/PackageLayout.h"
#include "platform/Result.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// Where a build shows its progress: the progress window's bar and detail line, and the pump
// that keeps the windows alive between sounds.
class IBuildProgress {
public:
    virtual ~IBuildProgress() = default;
    virtual void SetRange(int nMax) = 0; // the bar runs from 0 to nMax, one step per row
    virtual void StepIt() = 0;
    virtual void SetDetailText(const QString& strText) = 0;
    virtual void PumpMessages() = 0;
};

// One sound of the book: the OID text of its row (the file name without ".mp3"), whether each
// group has a file for it, and those files under their real names ("" for the usual name).
struct PackageSound {
    QString strOid;
    bool bHasA = false;
    bool bHasB = false;
    QString strFileA;
    QString strFileB;
};

// Whether a book name fits the package's name field: fewer than 96 bytes in the legacy encoding
// the project file is written in (a Chinese character takes two).
bool BookNameFits(const QString& strBookName);

// What a build reads from the open project.
struct PackageSource {
    QString strProjectFolder; // ends with "/"
    QString strProjectFile;
    QString strBookName;
    QString strBookGuid;
    QString strCoverOid;
    QString strCoverFile; // the cover sound, under its real name
    BookKind kind = BOOK_SMART;
    std::vector<PackageSound> rows; // the sound list, in its order
};

// Highest and lowest OID over the rows (0 and 99999 when there are none), and the bitmap with a
// bit for every row. OIDs outside 0 to 65535 get no bit.
std::pair<int, int> ScanOidRange(const std::vector<PackageSound>& rows,
                                 PackageLayout::OidBitmap& bitmap);

// What a package must never be written over: the project file, the cover and every sound of the
// list in either group, whether the book kind reads it or not.
QStringList PackageInputs(const PackageSource& source);

// Writes the package of the project to strOutput. The package is written beside the output
// under a temporary name and takes the output's place only when it is complete, so a failed
// build leaves whatever was at strOutput untouched. An output that is one of PackageInputs or no
// regular file is refused before anything is written (CheckOutputTarget); a link to another file
// is written through and stays a link. A failure's text has also been shown on the detail line.
Result BuildPackage(const PackageSource& source, const QString& strOutput,
                    IBuildProgress& progress);
