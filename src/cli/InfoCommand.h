#pragma once

#include "cli/ProjectCommand.h"

// info PROJECT.lmp [--group A|B]: the sound list of a project and the reload's status line.
class CInfoCommand : public CProjectCommand {
public:
    QString Name() const override { return QStringLiteral("info"); }
    QString Summary() const override { return QStringLiteral("list a project's sounds"); }
    QString Usage() const override;
    int Run(const QStringList& args, QTextStream& out, QTextStream& err) override;
};
