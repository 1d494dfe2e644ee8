#pragma once

#include "cli/Command.h"

#include <QList>

// books --pen ROOT: the books installed on a pen, and what interrupted installs left behind.
class CBooksCommand : public CCommand {
public:
    QString Name() const override { return QStringLiteral("books"); }
    QString Summary() const override { return QStringLiteral("list the books installed on a pen"); }
    QString Usage() const override;
    int Run(const QStringList& args, QTextStream& out, QTextStream& err) override;
};

// The entries of a pen's book folder that books and remove-book look at, by name alone.
struct BookFolderEntry {
    QString strName;          // as on the pen
    bool bBook = false;       // "NNN.das" or "NNN.dcs" (letter case aside)
    bool bCoordinate = false; // a book: ".dcs"
    int nTitle = 0;           // a book: NNN
    bool bLeftover = false;   // ".NNN.das.*", ".NNN.dcs.*.tmp" or "*.tmp"
};
// Every book and leftover in strFolder (ending with "/"), books by kind and title number, then
// leftovers by name. Other names are not listed.
QList<BookFolderEntry> ListBookFolder(const QString& strFolder);

// The pen's book folder ("USER/CUSTOM/" under its real spelling, ending with "/"), once it is
// known to lie on the pen; false, with the reason on err, when a link leads it elsewhere. The
// folder need not exist.
bool FindBookFolder(const QString& strRoot, QString* pFolder, QTextStream& err,
                    const QString& strCommand);
