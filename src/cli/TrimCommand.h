#pragma once

#include "cli/EvenCommand.h"

// trim PROJECT.lmp (--all | --oids LIST) [--group A|B] [--margin S] [--threshold DB] [--jobs N]
class CTrimCommand : public CChosenSoundsCommand {
public:
    QString Name() const override { return QStringLiteral("trim"); }
    QString Summary() const override {
        return QStringLiteral("take the silence off the start and end of sounds");
    }
    QString Usage() const override;
    int Run(const QStringList& args, QTextStream& out, QTextStream& err) override;
};
