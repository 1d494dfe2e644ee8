#pragma once

#include "cli/Command.h"

class CPackageReader;

// inspect BOOK.dab [--extract DIR]: checks a package, lists its header and index and, when asked,
// restores every sound into a folder laid out as a project's sound folders are.
class CInspectCommand : public CCommand {
public:
    QString Name() const override { return QStringLiteral("inspect"); }
    QString Summary() const override {
        return QStringLiteral("check a package and list its contents");
    }
    QString Usage() const override;
    int Run(const QStringList& args, QTextStream& out, QTextStream& err) override;

private:
    // strBook: the package's file, which no sound may be written over.
    bool Extract(CPackageReader& reader, const QString& strBook, const QString& strFolder,
                 QTextStream& err) const;
};
