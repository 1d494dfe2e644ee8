/*
 * Declares the subcommand that removes sounds from one group of a project; Usage and Run are
 * defined out of line.
 */
#pragma once

#include "cli/ProjectCommand.h"

// delete PROJECT.lmp OID... [--group A|B]
class CDeleteCommand : public CProjectCommand {
public:
    QString Name() const override { return QStringLiteral("delete"); }
    QString Summary() const override { return QStringLiteral("delete sounds of a group"); }
    QString Usage() const override;
    int Run(const QStringList& args, QTextStream& out, QTextStream& err) override;
};
