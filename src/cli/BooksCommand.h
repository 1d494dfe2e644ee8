#pragma once

#include "cli/Command.h"

// books --pen ROOT: the books installed on a pen, and what interrupted installs left behind.
class CBooksCommand : public CCommand {
public:
    QString Name() const override { return QStringLiteral("books"); }
    QString Summary() const override { return QStringLiteral("list the books installed on a pen"); }
    QString Usage() const override;
    int Run(const QStringList& args, QTextStream& out, QTextStream& err) override;
};
