#pragma once

#include "cli/ProjectCommand.h"

// build PROJECT.lmp -o OUT.dab [--kind K] [--seed N]: the Build command without windows.
class CBuildCommand : public CProjectCommand {
public:
    QString Name() const override { return QStringLiteral("build"); }
    QString Summary() const override { return QStringLiteral("build a project's package file"); }
    QString Usage() const override;
    int Run(const QStringList& args, QTextStream& out, QTextStream& err) override;
};
