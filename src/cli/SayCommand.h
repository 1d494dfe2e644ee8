#pragma once

#include "cli/ProjectCommand.h"

// say PROJECT.lmp OID "TEXT" [--group A|B] [--voice V] [--speed WPM] [--yes] [--no-normalize]
//     [--bitrate K] [--rate R]
class CSayCommand : public CProjectCommand {
public:
    QString Name() const override { return QStringLiteral("say"); }
    QString Summary() const override { return QStringLiteral("speak a text as one sound"); }
    QString Usage() const override;
    int Run(const QStringList& args, QTextStream& out, QTextStream& err) override;
};
