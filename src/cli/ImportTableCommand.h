#pragma once

#include "cli/ProjectCommand.h"

// import-table PROJECT.lmp TABLE [--yes] [--normalize] [--jobs N] [--bitrate K] [--rate R]
class CImportTableCommand : public CProjectCommand {
public:
    QString Name() const override { return QStringLiteral("import-table"); }
    QString Summary() const override {
        return QStringLiteral("make a book's sounds from a table of files and texts");
    }
    QString Usage() const override;
    int Run(const QStringList& args, QTextStream& out, QTextStream& err) override;
};
