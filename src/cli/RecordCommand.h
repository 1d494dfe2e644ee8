/*
 * Declares the record command, a CProjectCommand whose Run parses group and bit rate itself,
 * without the base class helpers.
 */
#pragma once

#include "cli/ProjectCommand.h"

class CRecordCommand : public CProjectCommand {
public:
    QString Name() const override { return QStringLiteral("record"); }
    QString Summary() const override { return QStringLiteral("record one take into a project"); }
    QString Usage() const override;
    int Run(const QStringList& args, QTextStream& out, QTextStream& err) override;
};
