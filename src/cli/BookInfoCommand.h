#pragma once

#include "cli/Command.h"

// book-info FILE: the header of a coordinate book and what a copy on a pen (".dcs" or ".das")
// was prepared for.
class CBookInfoCommand : public CCommand {
public:
    QString Name() const override { return QStringLiteral("book-info"); }
    QString Summary() const override {
        return QStringLiteral("show a coordinate book or a prepared copy");
    }
    QString Usage() const override;
    int Run(const QStringList& args, QTextStream& out, QTextStream& err) override;
};
