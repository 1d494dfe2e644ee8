#pragma once

#include "cli/Command.h"

// make-pen DIR [...]: makes a folder a pen, to try the programs without hardware.
class CMakePenCommand : public CCommand {
public:
    QString Name() const override { return QStringLiteral("make-pen"); }
    QString Summary() const override { return QStringLiteral("make a folder a pen"); }
    QString Usage() const override;
    int Run(const QStringList& args, QTextStream& out, QTextStream& err) override;
};
