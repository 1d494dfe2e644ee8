/*
 * Declares the batch import of a folder, built on CProjectCommand for the project, group and
 * encoding handling it shares with other commands.
 */
#pragma once

#include "cli/ProjectCommand.h"

// import PROJECT.lmp FOLDER [--group A|B] [--normalize] [--yes]
class CImportCommand : public CProjectCommand {
public:
    QString Name() const override { return QStringLiteral("import"); }
    QString Summary() const override { return QStringLiteral("import a folder's numbered sounds"); }
    QString Usage() const override;
    int Run(const QStringList& args, QTextStream& out, QTextStream& err) override;
};
