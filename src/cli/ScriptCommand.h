#pragma once

#include "cli/ProjectCommand.h"

// script PROJECT.lmp [--json] | script PROJECT.lmp --from TABLE [--encoding E]: the project's
// script with each row's state, or a new script from a table's rows of text.
class CScriptCommand : public CProjectCommand {
public:
    QString Name() const override { return QStringLiteral("script"); }
    QString Summary() const override {
        return QStringLiteral("show a project's script of texts to record, or set it from a "
                              "table");
    }
    QString Usage() const override;
    int Run(const QStringList& args, QTextStream& out, QTextStream& err) override;
};
