#pragma once

#include "cli/Command.h"

// verify-book COPY [--against ORIGINAL]: checks a book's copy on a pen, whole, and against the
// book it was installed from.
class CVerifyBookCommand : public CCommand {
public:
    QString Name() const override { return QStringLiteral("verify-book"); }
    QString Summary() const override {
        return QStringLiteral("check a book installed on a pen, against its original");
    }
    QString Usage() const override;
    int Run(const QStringList& args, QTextStream& out, QTextStream& err) override;
};
