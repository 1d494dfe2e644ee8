#pragma once

#include "cli/Command.h"

// books --pen ROOT [--json]: the books on a pen with their states, what interrupted installs left
// behind, the pen's room and what a clean-up would free.
class CBooksCommand : public CCommand {
public:
    QString Name() const override { return QStringLiteral("books"); }
    QString Summary() const override {
        return QStringLiteral("list the books on a pen, their states and the pen's room");
    }
    QString Usage() const override;
    int Run(const QStringList& args, QTextStream& out, QTextStream& err) override;
};
