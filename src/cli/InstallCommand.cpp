/*
 * Turns the command line into an install request, runs it through InstallToPen with a view that
 * prints progress, and translates the outcome into an InstallReport for PrintInstallReport to word
 * and check. Wrong arguments end the run before the pen or the project is looked for; later
 * failures return 1. The view answers the replace question from --yes and keeps its text, because
 * a declined install is reported with that question. Ejecting the pen or proposing the next title
 * number comes last, once the report has succeeded.
 */
#include "cli/InstallCommand.h"

#include "authoring/install/PenInstaller.h"
#include "authoring/project/Project.h"
#include "cli/CommandLine.h"
#include "cli/InstallReport.h"
#include "pen/BookLayout.h"
#include "pen/PenEject.h"
#include "pen/PenList.h"
#include "shared/IniFile.h"
#include "shared/LanguageCatalogue.h"
#include "shared/LexmoraText.h"

namespace {

// Progress on standard output: the texts and every new percentage of the copy.
class CPrintedInstall : public IInstallView {
public:
    CPrintedInstall(QTextStream& out, bool bReplace) : m_out(out), m_bReplace(bReplace) {}
    void SetRange(int) override {}
    void StepIt() override {}
    void SetDetailText(const QString& strText) override { Print(strText); }
    void PumpMessages() override {}
    void SetHeading(const QString& strText) override { Print(strText); }
    void SetPosition(int nPosition) override {
        if (nPosition == m_nPosition)
            return;
        m_nPosition = nPosition;
        Print(QStringLiteral("%1%").arg(nPosition));
    }
    // The answer was settled by --yes before the copy began, so no input is read here. The
    // question is stored because Run shows it when the outcome is Declined.
    bool ConfirmReplace(const QString& strQuestion) override {
        m_strQuestion = strQuestion;
        return m_bReplace;
    }
    QString m_strQuestion;

private:
    void Print(const QString& strText) {
        m_out << strText << '\n';
        // Flushed line by line so that progress appears while the copy runs, also when the output
        // goes to a pipe.
        m_out.flush();
    }
    QTextStream& m_out;
    bool m_bReplace;
    int m_nPosition = -1;
};

} // namespace

QString CInstallCommand::Usage() const {
    const QString strUsage = QStringLiteral(
        "usage: lexmora-cli install PROJECT.lmp --pen ROOT [--title N] [--kind K] [--yes] "
        "[--verify]\n"
        "                           [--eject]\n"
        "\n"
        "Builds the project's package and installs it on the pen at ROOT as USER/CUSTOM/NNN.das,\n"
        "prepared for that pen.\n"
        "  --pen ROOT   the pen's root folder (see 'lexmora-cli pens')\n"
        "  --title N    the title number, 1 to %1 (the first free one from 1 to %2 by default)\n"
        "  --kind K     smart, diglossia, label or label-ex (smart)\n"
        "  --yes        replace a book that has the same title number\n"
        "  --verify     read the installed copy back and check it against the package built\n"
        "               (as 'lexmora-cli verify-book COPY --against PACKAGE' does)\n"
        "  --eject      eject the pen afterwards\n"
        "Exit status: 0 when the book is on the pen (and, with --verify, matches the package;\n"
        "a warning on standard error when the pen could not confirm the write), 1 otherwise\n"
        "(also when another install took the title number meanwhile), 2 for wrong arguments\n"
        "(a title number that is not 1 to %1 in digits).\n");
    // arg fills the lowest marker left, at each place it stands, so the first call settles all the
    // %1 and the second %2.
    return strUsage.arg(BookLayout::kMaxPackageTitleNumber)
        .arg(BookLayout::kMaxProposedPackageTitleNumber);
}

int CInstallCommand::Run(const QStringList& args, QTextStream& out, QTextStream& err) {
    CCommandLine line(args);
    const QString strPen = line.TakeOption(QStringLiteral("--pen"));
    // Presence is asked apart from the value, so an empty --title goes to ParsePackageTitle and
    // does not count as a request for a free number.
    const bool bTitle = line.HasOption(QStringLiteral("--title"));
    const QString strTitle = line.TakeOption(QStringLiteral("--title"));
    const QString strKind = line.TakeOption(QStringLiteral("--kind"), QStringLiteral("smart"));
    const bool bYes = line.TakeFlag(QStringLiteral("--yes"));
    const bool bEject = line.TakeFlag(QStringLiteral("--eject"));
    const bool bVerify = line.TakeFlag(QStringLiteral("--verify"));
    const QStringList positional = line.Positional();
    if (!line.Error().isEmpty())
        return UsageError(err, line.Error());
    if (positional.size() != 1)
        return UsageError(err, QStringLiteral("one project file is needed"));
    if (strPen.isEmpty())
        return UsageError(err, QStringLiteral("--pen ROOT is needed"));
    const std::optional<BookKind> parsedKind = ParseBookKind(strKind);
    if (!parsedKind)
        return UsageError(err, QStringLiteral("unknown book kind ") + strKind);
    const BookKind kind = *parsedKind;
    // A typo must not pick another book's number, which --yes would then replace.
    int nTitle = 0;
    if (bTitle) {
        const ResultOf<int> title = ParsePackageTitle(strTitle);
        if (!title)
            return UsageError(err, title.strError);
        nTitle = title.value;
    }

    QString strRoot;
    // FindPenRoot and OpenProject are given err for their messages, so Run adds none of its own
    // when they fail.
    if (!FindPenRoot(strPen, &strRoot, err, Name()))
        return 1;
    CProject project;
    if (!OpenProject(project, positional.front(), err))
        return 1;
    CSilentProjectView projectView;
    project.Reload(projectView, false);

    InstallRequest request;
    request.source = PackageSourceOf(project, kind);
    request.strPenRoot = strRoot;
    // The first free number when none is given, as the title box proposes it.
    request.nTitleNumber = bTitle ? nTitle : ProposeTitleNumber(strRoot, 1);

    // Covers a proposed number as well as one from --title. A refusal ends here, before
    // InstallToPen is called.
    if (const Result checked = CheckInstallInput(request.source, request.nTitleNumber); !checked) {
        err << checked.strError << '\n';
        return 1;
    }
    out << "Title number " << TitleNumberText(request.nTitleNumber) << '\n';
    CPrintedInstall view(out, bYes);
    const InstallResult result = InstallToPen(request, view);
    // The outcome starts as Failed, so a result that neither branch below picks out is reported as
    // a failure with its own text.
    InstallReport report;
    report.strText = result.strText;
    if (result.outcome == InstallOutcome::Installed) {
        report.outcome = InstallReport::Outcome::Installed;
    } else if (result.outcome == InstallOutcome::Declined ||
               result.outcome == InstallOutcome::TitleTaken) {
        report.outcome = InstallReport::Outcome::Replaceable;
        // Declined shows the question that was put to the view, while TitleTaken keeps the text of
        // the result.
        if (result.outcome == InstallOutcome::Declined)
            report.strText = view.m_strQuestion;
    }
    report.strWarning = result.strWarning;
    report.strTarget = result.strTarget;
    // Left empty without --verify, which makes PrintInstallReport skip the comparison.
    if (bVerify)
        report.strOriginal = PackagePath(request.source);
    if (!PrintInstallReport(Name(), report, out, err))
        return 1;
    // Ejecting waits until the report is done, since --verify reads the copy on the pen. A failed
    // eject is only printed: the book is installed, so the status stays 0.
    if (bEject) {
        const Result ejected = EjectPen(strRoot);
        if (ejected)
            out << LexmoraText("Text[5]", "Now can safely eject hardware") << strRoot << '\n';
        else
            err << LexmoraText("Text[4]", "Eject hardware failure, please try again later!") << ' '
                << ejected.strError << '\n';
    } else {
        // Passes the number just used where the first proposal passed 1. This is left out with
        // --eject, when the root may no longer be there to look at.
        const int nNext = ProposeTitleNumber(strRoot, request.nTitleNumber);
        out << "Next free title number " << TitleNumberText(nNext) << '\n';
    }
    return 0;
}
