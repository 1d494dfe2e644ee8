#pragma once

#include "cli/ProjectCommand.h"

// check PROJECT.lmp [--kind K] [--pen ROOT [--title N]] [--json]: every problem that would make
// Build or Install fail or the book misbehave, in one list.
class CCheckCommand : public CProjectCommand {
public:
    QString Name() const override { return QStringLiteral("check"); }
    QString Summary() const override {
        return QStringLiteral("list every problem of a project before it is built");
    }
    QString Usage() const override;
    int Run(const QStringList& args, QTextStream& out, QTextStream& err) override;
};
