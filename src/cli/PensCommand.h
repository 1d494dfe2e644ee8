/*
 * Binds the word "pens" to its summary, usage text and action by overriding the functions of
 * CCommand.
 */
#pragma once

#include "cli/Command.h"

// pens: the connected pens, one line each.
class CPensCommand : public CCommand {
public:
    QString Name() const override { return QStringLiteral("pens"); }
    QString Summary() const override { return QStringLiteral("list the connected pens"); }
    QString Usage() const override;
    int Run(const QStringList& args, QTextStream& out, QTextStream& err) override;
};
