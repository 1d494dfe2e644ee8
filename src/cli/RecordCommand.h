#pragma once

#include "cli/Command.h"

class CRecordCommand : public CCommand {
public:
    QString Name() const override { return QStringLiteral("record"); }
    QString Summary() const override { return QStringLiteral("record one take into a project"); }
    QString Usage() const override;
    int Run(const QStringList& args, QTextStream& out, QTextStream& err) override;
};
