#pragma once

#include "cli/ProjectCommand.h"

// add PROJECT.lmp OID FILE [--group A|B] [--yes] [--no-normalize] [--bitrate K] [--rate R]
class CAddCommand : public CProjectCommand {
public:
    QString Name() const override { return QStringLiteral("add"); }
    QString Summary() const override { return QStringLiteral("add or replace one sound"); }
    QString Usage() const override;
    int Run(const QStringList& args, QTextStream& out, QTextStream& err) override;
};
