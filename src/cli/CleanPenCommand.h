#pragma once

#include "cli/Command.h"

// clean-pen --pen ROOT [--yes]: what interrupted installs and desktops left on a pen, listed, or
// removed with --yes.
class CCleanPenCommand : public CCommand {
public:
    QString Name() const override { return QStringLiteral("clean-pen"); }
    QString Summary() const override {
        return QStringLiteral("list, or remove, install leftovers and desktops' files on a pen");
    }
    QString Usage() const override;
    int Run(const QStringList& args, QTextStream& out, QTextStream& err) override;
};
