/*
 * Declares a command that names and summarises itself inline and takes its arguments and output
 * streams through Run.
 */
#pragma once

#include "cli/Command.h"

class CDevicesCommand : public CCommand {
public:
    QString Name() const override { return QStringLiteral("devices"); }
    QString Summary() const override {
        return QStringLiteral("list the capture devices, their input lines and volume");
    }
    QString Usage() const override;
    int Run(const QStringList& args, QTextStream& out, QTextStream& err) override;
};
