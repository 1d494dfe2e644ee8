/*
 * Collects a project's problems through CheckProject and prints them as text lines or as one JSON
 * object. The arguments fill a ProjectCheckRequest with the kind, the pen's root, the title number
 * and whether loudness is looked at; the project is then opened and reloaded, and the request goes
 * with it to the check. Wrong arguments end with 2 before a pen or project is looked for. A pen or
 * project that cannot be used ends with 1, the same code as a list with problems in it.
 */
#include "cli/CheckCommand.h"

#include "authoring/project/Project.h"
#include "authoring/project/ProjectCheck.h"
#include "cli/CommandLine.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

QString CCheckCommand::Usage() const {
    return QStringLiteral(
        "usage: lexmora-cli check PROJECT.lmp [--kind smart|diglossia|label|label-ex]\n"
        "                         [--pen ROOT [--title N]] [--no-loudness] [--json]\n"
        "\n"
        "Reads the project as Build does and lists, one per line with the file or OID and the\n"
        "reason, every problem that would make Build or Install fail or the book misbehave:\n"
        "sounds that are no readable MP3 (no frame, truncated, not a plain file), files named\n"
        "like sounds that the list passes over or that give an OID the pen does not play,\n"
        "links under a sound's name that lead nowhere or round and folders under one (Build\n"
        "leaves them out), a sound folder that cannot be read, names that differ only in\n"
        "letter case, the book name over its byte limit, the cover missing or its OID taken by\n"
        "a sound, OIDs with a sound in one group only (two-sound kinds), leftovers of\n"
        "interrupted runs and a package larger than the format holds; as notes, sounds whose\n"
        "loudness is farther from the book's median than 3 LU, whose true peak is above\n"
        "-1 dBTP, or with over 1 s of silence at an end (settings Loudness/MaxFromMedian,\n"
        "MaxTruePeak, MaxSilence in ~/.config/Quorvi/Common.conf; see 'lexmora-cli loudness').\n"
        "Nothing in the project is changed.\n"
        "  --kind K    the book kind to build, smart by default\n"
        "  --pen ROOT  also whether the package fits in the pen's free space (counting the book\n"
        "              it replaces) and whether the title number is taken\n"
        "  --title N   the title number, 1 to 100 (the first free one by default)\n"
        "  --no-loudness  leaves the loudness notes out (no sound is decoded)\n"
        "  --json      one JSON object: \"problems\", each with \"weight\" (stops-build,\n"
        "              stops-install, misbehaves, note), \"file\", \"oid\" (null for none) and\n"
        "              \"reason\"; \"stopsBuild\" and \"stopsInstall\"\n"
        "Exit status: 0 \"no problems\", 1 problems listed (or the project cannot be read),\n"
        "2 wrong arguments.\n");
}

int CCheckCommand::Run(const QStringList& args, QTextStream& out, QTextStream& err) {
    CCommandLine line(args);
    const QString strKind = line.TakeOption(QStringLiteral("--kind"), QStringLiteral("smart"));
    // HasOption must be asked before TakeOption removes the argument. It tells "--pen=" with an
    // empty value, an error below, from a call without --pen, which leaves the pen out of the
    // check.
    const bool bPen = line.HasOption(QStringLiteral("--pen"));
    const QString strPen = line.TakeOption(QStringLiteral("--pen"));
    // Kept apart from the value for the same reason: an empty title that was given is refused by
    // ParsePackageTitle, while a missing one is fine.
    const bool bTitle = line.HasOption(QStringLiteral("--title"));
    const QString strTitle = line.TakeOption(QStringLiteral("--title"));
    const bool bJson = line.TakeFlag(QStringLiteral("--json"));
    const bool bNoLoudness = line.TakeFlag(QStringLiteral("--no-loudness"));
    const QStringList positional = line.Positional();
    if (!line.Error().isEmpty())
        return UsageError(err, line.Error());
    if (positional.size() != 1)
        return UsageError(err, QStringLiteral("one project file is needed"));
    ProjectCheckRequest request;
    const std::optional<BookKind> kind = ParseBookKind(strKind);
    // An unknown kind is refused rather than replaced by smart, which stands in just for a missing
    // --kind.
    if (!kind)
        return UsageError(err, QStringLiteral("unknown book kind ") + Printable(strKind));
    request.kind = *kind;
    if (bPen && strPen.isEmpty())
        return UsageError(err, QStringLiteral("--pen needs the pen's folder"));
    if (bTitle && !bPen)
        return UsageError(err, QStringLiteral("--title goes with --pen"));
    // Without --title the request keeps the title number it was created with.
    if (bTitle) {
        const ResultOf<int> title = ParsePackageTitle(strTitle);
        if (!title)
            return UsageError(err, title.strError);
        request.nTitleNumber = title.value;
    }
    // FindPenRoot prints its own reason and fills strPenRoot only on success. The code is 1, not
    // 2, because the arguments are well formed and it is the pen that was not found.
    if (bPen && !FindPenRoot(strPen, &request.strPenRoot, err, Name()))
        return 1;

    CProject project;
    // What interrupted runs left is reported, not removed.
    if (!OpenProject(project, positional.front(), err, false))
        return 1;
    CSilentProjectView view;
    // Names only: the check reads every sound it needs once, its size with it.
    project.Reload(view, false, false);
    request.bLoudness = !bNoLoudness;
    const QList<ProjectProblem> problems = CheckProject(project, request);

    // The JSON takes file names and reasons as they are, since QJsonDocument does its own
    // escaping; the text lines below go through Printable instead, so a line break in a file name
    // cannot split a problem over two lines.
    if (bJson) {
        QJsonArray list;
        for (const ProjectProblem& problem : problems) {
            QJsonObject item;
            item.insert(QStringLiteral("weight"), ProblemWeightName(problem.weight));
            item.insert(QStringLiteral("file"), problem.strFile);
            // A negative OID means that the problem belongs to no OID. A default QJsonValue is
            // null, so a reader of the JSON can tell this from OID 0.
            item.insert(QStringLiteral("oid"),
                        problem.nOid < 0 ? QJsonValue() : QJsonValue(problem.nOid));
            item.insert(QStringLiteral("reason"), problem.strReason);
            list.append(item);
        }
        QJsonObject result;
        result.insert(QStringLiteral("problems"), list);
        // The flag chooses the question: false asks whether a build is stopped, true whether an
        // install is. Both come from the same list, so they agree with the problems printed.
        result.insert(QStringLiteral("stopsBuild"), StopsWork(problems, false));
        result.insert(QStringLiteral("stopsInstall"), StopsWork(problems, true));
        out << QJsonDocument(result).toJson(QJsonDocument::Indented);
    } else if (problems.isEmpty()) {
        // An empty list gives this line in text form, while the JSON form still prints a whole
        // object with an empty array.
        out << "no problems\n";
    } else {
        for (const ProjectProblem& problem : problems)
            out << Printable(ProblemText(problem)) << '\n';
    }
    // Notes count here like the other weights: a project with a single loudness note ends with 1,
    // even when stopsBuild and stopsInstall are false. A script that cares about building alone
    // has to read those two.
    return problems.isEmpty() ? 0 : 1;
}
