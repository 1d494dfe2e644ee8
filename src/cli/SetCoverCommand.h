/*
 * Declares the command that makes a given sound file a project's cover; its Name() is the word
 * typed to select it.
 */
#pragma once

#include "cli/ProjectCommand.h"

// set-cover PROJECT.lmp FILE.mp3
class CSetCoverCommand : public CProjectCommand {
public:
    QString Name() const override { return QStringLiteral("set-cover"); }
    QString Summary() const override { return QStringLiteral("set the cover sound"); }
    QString Usage() const override;
    int Run(const QStringList& args, QTextStream& out, QTextStream& err) override;
};
