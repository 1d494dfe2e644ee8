#pragma once

#include "cli/ProjectCommand.h"

// install PROJECT.lmp --pen ROOT [...]: builds the project and installs it on a pen.
class CInstallCommand : public CProjectCommand {
public:
    QString Name() const override { return QStringLiteral("install"); }
    QString Summary() const override { return QStringLiteral("install a project on a pen"); }
    QString Usage() const override;
    int Run(const QStringList& args, QTextStream& out, QTextStream& err) override;
};
