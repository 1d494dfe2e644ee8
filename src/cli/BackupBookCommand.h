#pragma once

#include "cli/Command.h"

// backup-book --pen PEN N [--coordinate] -o FILE: a book of a pen copied to the computer and read
// back.
class CBackupBookCommand : public CCommand {
public:
    QString Name() const override { return QStringLiteral("backup-book"); }
    QString Summary() const override {
        return QStringLiteral("copy a book of a pen to a file, read back");
    }
    QString Usage() const override;
    int Run(const QStringList& args, QTextStream& out, QTextStream& err) override;
};
