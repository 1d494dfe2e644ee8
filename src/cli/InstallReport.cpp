/*
 * Decides what an install command prints and whether it succeeds: a refusal or failure goes to err
 * and gives false, while an installed book prints its text and warning and can still fail the
 * comparison with strOriginal.
 */
#include "cli/InstallReport.h"

#include "cli/CommandLine.h"
#include "pen/BookCopy.h"

bool PrintInstallReport(const QString& strCommand, const InstallReport& report, QTextStream& out,
                        QTextStream& err) {
    if (report.outcome == InstallReport::Outcome::Replaceable) {
        err << report.strText << " (use --yes to replace it)\n";
        return false;
    }
    if (report.outcome != InstallReport::Outcome::Installed) {
        err << report.strText << '\n';
        return false;
    }
    if (!report.strInstalled.isEmpty())
        out << report.strInstalled << '\n';
    // A warning alone does not make the command fail.
    if (!report.strWarning.isEmpty())
        err << "lexmora-cli " << strCommand << ": " << report.strWarning << '\n';
    if (!report.strOriginal.isEmpty()) {
        BookCopyFacts facts;
        // facts is read only after the check has succeeded.
        if (const Result verified = VerifyBookCopy(report.strTarget, report.strOriginal, &facts);
            !verified) {
            err << "the copy on the pen does not match: " << verified.strError << '\n';
            return false;
        }
        out << "verified: " << Printable(BookCopySummary(facts)) << '\n';
    }
    return true;
}
