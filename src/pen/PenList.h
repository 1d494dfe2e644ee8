#pragma once

#include "platform/Result.h"
// The numbers proposed here are written and stepped as these say.
#include "shared/TitleNumber.h"

#include <QList>
#include <QString>

// One entry of a pen list: the text shown (the pen's piece, its name, its version) and the root
// every path on the pen is appended to.
struct PenEntry {
    QString strText;
    QString strRoot;
};

// Rescans the pens and builds the list entries in the order the library names them. Lexmora
// passes the language index for the names; Brevlet passes -1 (names without a language).
QList<PenEntry> BuildPenEntries(int nLanguage);

// The first title number from 1 to BookLayout::kMaxProposedPackageTitleNumber that has no book
// ("USER/CUSTOM/%03d.das") on the pen, or nCurrent when all of them are taken.
int ProposeTitleNumber(const QString& strRoot, int nCurrent);
// The first free title label from 1 to BookLayout::kMaxBookTitleNumber ("USER/CUSTOM/%03d.dcs"),
// or nCurrent.
int ProposeTitleLabel(const QString& strRoot, int nCurrent);

// The folder of installed books on a pen, "USER/CUSTOM/" under its real spelling when present.
QString BookFolder(const QString& strRoot);

// Whether the pen's book folder (as BookFolder) can hold books: it is a folder on the pen, or
// missing (no book yet). Refused, with the reason, when a link leads it off the pen or round in a
// loop, or when a file stands in its place.
Result CheckBookFolder(const QString& strRoot, QString* pFolder);

// The pen's book folder (as BookFolder) made where it is missing. Refused, with the reason, as
// CheckBookFolder refuses, or when it cannot be made (a read-only pen): checked before anything
// is made and again after.
Result MakeBookFolder(const QString& strRoot, QString* pFolder);

// Makes a folder a pen: writes its identity file (and module list when modules are given), and
// its book folder. Fails with the reason (a module list that does not parse, a write refused).
struct PenSettings {
    QString strName = QStringLiteral("Tali");
    QString strVersion = QStringLiteral("1.0");
    QString strCheckNum;
    int nSpecial = 0;
    QString strModules; // "NAME:TYPE|NAME:TYPE|..."; empty: no module list
    int nCurrent = 0;   // index of the current module
};
Result MakePen(const QString& strFolder, const PenSettings& settings);
