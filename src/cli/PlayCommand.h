#pragma once

#include "cli/Command.h"

// play BOOK OID [--second] [--out FILE.mp3]: what the pen says for an OID of a built package or
// of its copy on a pen, played on the sound server or written out as the project had it.
class CPlayCommand : public CCommand {
public:
    QString Name() const override { return QStringLiteral("play"); }
    QString Summary() const override {
        return QStringLiteral("play the sound a book has for an OID, as the pen would");
    }
    QString Usage() const override;
    int Run(const QStringList& args, QTextStream& out, QTextStream& err) override;
};
