#pragma once

#include "cli/Command.h"

// install-book BOOK.dcb --pen ROOT [...]: installs a coordinate book on a pen as Brevlet does,
// with the page table adjusted and the pen's module chosen from the command line.
class CInstallBookCommand : public CCommand {
public:
    QString Name() const override { return QStringLiteral("install-book"); }
    QString Summary() const override {
        return QStringLiteral("install a coordinate book on a pen");
    }
    QString Usage() const override;
    int Run(const QStringList& args, QTextStream& out, QTextStream& err) override;
};
