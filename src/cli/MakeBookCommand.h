#pragma once

#include "cli/Command.h"

// make-book OUT.dcb --guid G --title T [...]: writes a coordinate book, for trying out the
// installer and the pen library without a real book.
class CMakeBookCommand : public CCommand {
public:
    QString Name() const override { return QStringLiteral("make-book"); }
    QString Summary() const override { return QStringLiteral("write a coordinate book file"); }
    QString Usage() const override;
    int Run(const QStringList& args, QTextStream& out, QTextStream& err) override;
};
