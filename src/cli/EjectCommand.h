/*
 * Declares the subcommand that ejects a pen by its root folder; no project is involved, hence the
 * plain CCommand base.
 */
#pragma once

#include "cli/Command.h"

// eject ROOT: ejects a pen.
class CEjectCommand : public CCommand {
public:
    QString Name() const override { return QStringLiteral("eject"); }
    QString Summary() const override { return QStringLiteral("eject a pen"); }
    QString Usage() const override;
    int Run(const QStringList& args, QTextStream& out, QTextStream& err) override;
};
