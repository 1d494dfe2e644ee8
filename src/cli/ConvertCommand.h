#pragma once

#include "cli/ProjectCommand.h"

// convert PROJECT.lmp (--all | --oids LIST) --bitrate K --rate R [--volume N] [--group A|B]
class CConvertCommand : public CProjectCommand {
public:
    QString Name() const override { return QStringLiteral("convert"); }
    QString Summary() const override { return QStringLiteral("re-encode sounds"); }
    QString Usage() const override;
    int Run(const QStringList& args, QTextStream& out, QTextStream& err) override;
};
