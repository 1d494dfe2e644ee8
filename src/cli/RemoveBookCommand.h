#pragma once

#include "cli/Command.h"

// remove-book --pen ROOT N [--coordinate] | --stale: removes one installed book, or what
// interrupted installs left behind.
class CRemoveBookCommand : public CCommand {
public:
    QString Name() const override { return QStringLiteral("remove-book"); }
    QString Summary() const override {
        return QStringLiteral("remove a book, or an interrupted install's leftovers, from a pen");
    }
    QString Usage() const override;
    int Run(const QStringList& args, QTextStream& out, QTextStream& err) override;
};
