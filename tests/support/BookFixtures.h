#pragma once

// Coordinate books and pens that the installer tests make for themselves.

#include "pen/Mirvane.h"
#include "pen/PenList.h"

#include <QString>
#include <QStringList>

inline const QString kTestBookGuid = QStringLiteral("0123456789ABCDEF0123456789abcdef");

// A book of nPages with page-code span nSpan and an English title "DCB" + strTitle.
inline bool MakeTestBook(const QString& strPath, int nPages, int nSpan = 100,
                         const QString& strTitle = QStringLiteral("Farm Animals")) {
    return CMirvane::WriteCoordinateBook(strPath, kTestBookGuid,
                                         {QString(), QString(), QStringLiteral("DCB") + strTitle},
                                         QStringLiteral("2026-12-01"), nPages, nSpan);
}

inline bool MakeTestPen(const QString& strRoot, int nSpecial = 0,
                        const QString& strModules = QString(), int nCurrent = 0,
                        const QString& strCheckNum = QStringLiteral("C0FFEE42")) {
    PenSettings pen;
    pen.nSpecial = nSpecial;
    pen.strModules = strModules;
    pen.nCurrent = nCurrent;
    pen.strCheckNum = strCheckNum;
    return MakePen(strRoot, pen).bOk;
}
