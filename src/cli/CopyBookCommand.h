#pragma once

#include "cli/Command.h"

// copy-book --from PEN N [--coordinate] --to PEN2 [--title M] [--yes]: a book of one pen put on
// another, prepared for it.
class CCopyBookCommand : public CCommand {
public:
    QString Name() const override { return QStringLiteral("copy-book"); }
    QString Summary() const override {
        return QStringLiteral("copy a book of one pen onto another, prepared for it");
    }
    QString Usage() const override;
    int Run(const QStringList& args, QTextStream& out, QTextStream& err) override;
};
