/*
 * Turns the arguments of a build into a package source and has BuildPackage write the file,
 * printing progress on the way. Arguments are judged first and a wrong one ends with code 2 before
 * the project is opened; later failures end with 1 and a reason on err. The project is opened,
 * reloaded through a silent view and turned into a PackageSource, in that order. With a seed,
 * random bytes and date text are fixed before BuildPackage starts, so that the build works from
 * them.
 */
#include "cli/BuildCommand.h"

#include "authoring/project/Project.h"
#include "cli/CommandLine.h"
#include "cli/PrintedProgress.h"
#include "package/PackageBuilder.h"
#include "platform/Corvex.h"
#include "shared/LanguageCatalogue.h"
#include "shared/LexmoraText.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTimeZone>

namespace {

// The date text of a repeatable build: SOURCE_DATE_EPOCH when set, else a fixed day.
QString ReproducibleDate() {
    bool bOk = false;
    // An unset variable reads as an empty text, which toLongLong refuses, so unset and malformed
    // values both give the fixed day. The text "0" is a valid number and gives 1970-01-01
    // 00:00:00.
    const qint64 nEpoch = qEnvironmentVariable("SOURCE_DATE_EPOCH").toLongLong(&bOk);
    if (!bOk)
        return QStringLiteral("2000-01-01 00:00:00");
    // UTC keeps the text the same on machines set to different time zones.
    return QDateTime::fromSecsSinceEpoch(nEpoch, QTimeZone::utc())
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

QString CBuildCommand::Usage() const {
    return QStringLiteral(
        "usage: lexmora-cli build PROJECT.lmp -o OUT.dab [--kind smart|diglossia|label|label-ex]\n"
        "                         [--seed N]\n"
        "\n"
        "Builds the project's package file. The project needs its cover sound (title.mp3).\n"
        "  -o OUT.dab   where to write the package (replaced only when the build succeeds;\n"
        "               never the project file, its cover or one of its sounds, nor anything\n"
        "               but a regular file; a link to another file is written through)\n"
        "  --kind K     the book kind, smart by default\n"
        "  --seed N     repeatable output: key and filler bytes from seed N, and the date text\n"
        "               from SOURCE_DATE_EPOCH (2000-01-01 00:00:00 when it is not set)\n"
        "Exit status: 0 built, 1 failed (the reason on standard error), 2 wrong arguments.\n");
}

int CBuildCommand::Run(const QStringList& args, QTextStream& out, QTextStream& err) {
    CCommandLine line(args);
    QString strOutput = line.TakeOption(QStringLiteral("-o"));
    // The value of -o is the default here, so --output wins when both are given, whatever their
    // order.
    strOutput = line.TakeOption(QStringLiteral("--output"), strOutput);
    const QString strKind = line.TakeOption(QStringLiteral("--kind"), QStringLiteral("smart"));
    const QString strSeed = line.TakeOption(QStringLiteral("--seed"));
    // Has to follow the options above: an argument with a dash that is still in the list is
    // reported as unknown.
    const QStringList positional = line.Positional();
    if (!line.Error().isEmpty())
        return UsageError(err, line.Error());
    if (positional.size() != 1)
        return UsageError(err, QStringLiteral("one project file is needed"));
    if (strOutput.isEmpty())
        return UsageError(err, QStringLiteral("-o OUT.dab is needed"));
    const std::optional<BookKind> parsedKind = ParseBookKind(strKind);
    if (!parsedKind)
        return UsageError(err, QStringLiteral("unknown book kind ") + strKind);
    const BookKind kind = *parsedKind;
    bool bSeedOk = true;
    // Without --seed the text is empty and the conversion fails too, so the check below tests for
    // emptiness first. A number past 32 bits, such as 4294967296, is refused.
    const uint nSeed = strSeed.toUInt(&bSeedOk);
    if (!strSeed.isEmpty() && !bSeedOk)
        return UsageError(err, QStringLiteral("--seed takes a number"));

    CProject project;
    if (!OpenProject(project, positional.front(), err))
        return 1;
    CSilentProjectView view;
    project.Reload(view, false);

    const PackageSource source = PackageSourceOf(project, kind);
    if (!Corvex::CheckFileExist(source.strCoverFile)) {
        err << LexmoraText("Text[6]", "Please set the cover of the sound!") << '\n';
        return 1;
    }

    // The text is tested, not the number, so --seed 0 is a seed like the others.
    if (!strSeed.isEmpty()) {
        Corvex::SeedRandom(nSeed);
        Corvex::SetFixedDateTimeString(ReproducibleDate());
    }
    CPrintedProgress progress(out);
    progress.SetDetailText(LexmoraText("Text[12]", "Generate Smart Tali file"));
    // A relative output path is resolved against the current folder, not against the project's.
    const Result result = BuildPackage(source, QFileInfo(strOutput).absoluteFilePath(), progress);
    if (!result) {
        err << result.strError << '\n';
        return 1;
    }
    progress.SetDetailText(LexmoraText("Text[14]", "Generate Smart Tali file successfully!"));
    return 0;
}
