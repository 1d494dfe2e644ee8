#pragma once

#include <QString>
#include <QTextStream>

// How the install commands (install, install-book) end once the copy has run, so that both say
// the same things in the same words: the refusal, or the copy's warning and its check.
struct InstallReport {
    enum class Outcome {
        Installed,
        Replaceable, // declined or the title number taken meanwhile: --yes replaces the book
        Failed,
    };
    Outcome outcome = Outcome::Failed;
    QString strText;      // Replaceable: the question asked or why; Failed: the reason
    QString strInstalled; // Installed: printed on standard output first ("" prints nothing)
    QString strWarning;   // Installed: the pen could not confirm the write
    QString strTarget;    // Installed: the copy on the pen
    QString strOriginal;  // with --verify: what the copy must match ("" checks nothing)
};

// Prints the report of command strCommand ("install-book"); true when the book is on the pen
// (and matches strOriginal), false when the command fails.
bool PrintInstallReport(const QString& strCommand, const InstallReport& report, QTextStream& out,
                        QTextStream& err);
