#pragma once

#include "cli/ProjectCommand.h"

// loudness PROJECT.lmp [--json] [--jobs N] [--no-cache]: each sound's loudness, true peak and
// silence, the book's median and the sounds that stand out.
class CLoudnessCommand : public CProjectCommand {
public:
    QString Name() const override { return QStringLiteral("loudness"); }
    QString Summary() const override {
        return QStringLiteral("measure how loud each sound is (EBU R128) and which stand out");
    }
    QString Usage() const override;
    int Run(const QStringList& args, QTextStream& out, QTextStream& err) override;
};
