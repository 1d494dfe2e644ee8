/*
 * Measures a project's sounds through MeasureBook and reports them in one of two forms:
 * tab-separated lines printed as the loop goes, or one JSON object gathered in the loop and
 * written after it. The same loop holds each measured sound against the book's median and the
 * configured limits to count those that stand out. A sound that could not be measured is reported
 * with its error and turns the exit status to 1, while the rest are still shown; standing out does
 * not affect the status.
 */
#include "cli/LoudnessCommand.h"

#include "authoring/project/BookLoudness.h"
#include "authoring/project/Project.h"
#include "cli/CommandLine.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Rounds to two decimals, so -23.456 becomes -23.46. JSON has no infinity or NaN, so a figure that
// is not finite becomes null, which is what a default QJsonValue holds.
QJsonValue Figure(double d) {
    return std::isfinite(d) ? QJsonValue(std::round(d * 100.0) / 100.0) : QJsonValue();
}

// Gives one decimal and the unit, so -23.04 with LUFS reads "-23.0 LUFS". A figure that is not
// finite has no number to show and becomes the word alone, without the unit.
QString Number(double d, const char* pUnit) {
    return std::isfinite(d) ? QStringLiteral("%1 %2").arg(d, 0, 'f', 1).arg(QLatin1String(pUnit))
                            : QStringLiteral("silence");
}

} // namespace

QString CLoudnessCommand::Usage() const {
    return QStringLiteral(
        "usage: lexmora-cli loudness PROJECT.lmp [--json] [--jobs N] [--no-cache]\n"
        "\n"
        "Measures every sound of the project (both groups and the cover) as broadcasters measure\n"
        "loudness (EBU R128, ITU-R BS.1770), decoding it in this process on every core: its\n"
        "integrated loudness (LUFS), loudness range (LU), true peak (dBTP) and the silence at\n"
        "its start and end (below -50 dBFS). One line each, separated by tabs: the sound, those\n"
        "figures and, where it stands out, why: farther from the book's median than 3 LU, a\n"
        "true peak above -1 dBTP, over 1 s of silence at an end (the settings\n"
        "Loudness/MaxFromMedian, MaxTruePeak and MaxSilence of ~/.config/Quorvi/Common.conf).\n"
        "Then the median and how many stand out. The figures are kept per sound in\n"
        "$XDG_CACHE_HOME/Quorvi/loudness.tsv (~/.cache), so an unchanged sound is not decoded\n"
        "again. Nothing in the project is changed; 'lexmora-cli even' evens the sounds out.\n"
        "  --json       one JSON object: \"median\" (LUFS, null without sound), \"sounds\", each\n"
        "               with \"file\", \"oid\", \"group\", \"integrated\", \"range\", "
        "\"truePeak\",\n"
        "               \"leadingSilence\", \"trailingSilence\", \"seconds\", \"notes\" (or\n"
        "               \"error\"); null for a figure of silence\n"
        "  --jobs N     sounds measured at once (one per core by default)\n"
        "  --no-cache   measure every sound again (and keep nothing)\n"
        "Exit status: 0 measured (also when some stand out), 1 a sound could not be measured\n"
        "(named, with why) or the project cannot be read, 2 wrong arguments.\n");
}

int CLoudnessCommand::Run(const QStringList& args, QTextStream& out, QTextStream& err) {
    CCommandLine line(args);
    const bool bJson = line.TakeFlag(QStringLiteral("--json"));
    const bool bNoCache = line.TakeFlag(QStringLiteral("--no-cache"));
    const QString strJobs = line.TakeOption(QStringLiteral("--jobs"));
    const QStringList positional = line.Positional();
    if (!line.Error().isEmpty())
        return UsageError(err, line.Error());
    if (positional.size() != 1)
        return UsageError(err, QStringLiteral("one project file is needed"));
    // An absent --jobs goes through ParseJobs too, so past this check *jobs holds a value in
    // either case.
    const std::optional<int> jobs = ParseJobs(strJobs);
    if (!jobs)
        return UsageError(err, QStringLiteral("--jobs takes a number of sounds at once, not \"%1\"")
                                   .arg(Printable(strJobs)));
    CProject project;
    if (!OpenProject(project, positional.front(), err, false))
        return 1;

    const QList<LoudnessItem> items = BookSounds(project);
    // A long run says how far it is, once a second, on standard error.
    QElapsedTimer shown;
    shown.start();
    const BookLoudnessReport report =
        MeasureBook(items, *jobs, !bNoCache, [&](int nDone, int nTotal) {
            // Stays quiet until a second has passed since the last line, and on the final call,
            // because the results follow at once. A run that ends within a second prints no
            // progress. The timer and err are used without a lock, so these calls must not
            // overlap.
            if (shown.elapsed() < 1000 || nDone == nTotal)
                return;
            shown.restart();
            err << "Measuring: " << nDone << " of " << nTotal << " sounds\n";
            err.flush();
        });
    const LoudnessLimits limits = ConfiguredLoudnessLimits();
    bool bAllMeasured = true;
    int nStandOut = 0;
    QJsonArray sounds;
    for (const SoundLoudness& sound : report.sounds) {
        const LoudnessFigures& f = sound.figures;
        // Without a measurement there are no figures to compare, so such a sound gets no notes and
        // is not counted as standing out.
        const QStringList notes =
            sound.bMeasured ? LoudnessNotes(f, report.median, limits) : QStringList();
        bAllMeasured = bAllMeasured && sound.bMeasured;
        // Counts sounds, not notes: one that is both too loud and has a long silence adds 1.
        nStandOut += notes.isEmpty() ? 0 : 1;
        if (bJson) {
            QJsonObject item;
            item.insert(QStringLiteral("file"), sound.item.strName);
            // The key is present for each sound; a number of zero or less is written as null.
            item.insert(QStringLiteral("oid"),
                        sound.item.nOid > 0 ? QJsonValue(sound.item.nOid) : QJsonValue());
            item.insert(QStringLiteral("group"), GroupLetter(sound.item.group));
            // A reader can tell the two kinds of entry apart by the "error" key, which takes the
            // place of the figures and notes. With --json the reason goes here and not to standard
            // error.
            if (!sound.bMeasured) {
                item.insert(QStringLiteral("error"), sound.strError);
            } else {
                item.insert(QStringLiteral("integrated"), Figure(f.dIntegrated));
                item.insert(QStringLiteral("range"), Figure(f.dRange));
                item.insert(QStringLiteral("truePeak"), Figure(f.dTruePeak));
                item.insert(QStringLiteral("leadingSilence"), Figure(f.dLeadingSilence));
                item.insert(QStringLiteral("trailingSilence"), Figure(f.dTrailingSilence));
                item.insert(QStringLiteral("seconds"), Figure(f.dSeconds));
                item.insert(QStringLiteral("notes"), QJsonArray::fromStringList(notes));
            }
            sounds.append(item);
            continue;
        }
        // The reason goes to standard error, so the lines on standard output are those of measured
        // sounds.
        if (!sound.bMeasured) {
            err << "lexmora-cli loudness: " << Printable(sound.item.strName) << ": "
                << Printable(sound.strError) << '\n';
            continue;
        }
        out << Printable(sound.item.strName) << '\t' << Number(f.dIntegrated, "LUFS") << '\t'
            << Number(f.dRange, "LU") << '\t' << Number(f.dTruePeak, "dBTP") << '\t'
            << QStringLiteral("silence %1 s / %2 s")
                   .arg(f.dLeadingSilence, 0, 'f', 2)
                   .arg(f.dTrailingSilence, 0, 'f', 2);
        // The sixth column exists only when there are notes; a line without them ends after the
        // silence column.
        if (!notes.isEmpty())
            out << '\t' << Printable(notes.join(QStringLiteral("; ")));
        out << '\n';
    }
    if (bJson) {
        QJsonObject result;
        result.insert(QStringLiteral("median"),
                      report.median ? Figure(*report.median) : QJsonValue());
        result.insert(QStringLiteral("sounds"), sounds);
        out << QJsonDocument(result).toJson(QJsonDocument::Indented);
    } else {
        // The total includes sounds that could not be measured: with 10 sounds, one unreadable and
        // two standing out, this prints "2 of 10".
        out << "median: " << (report.median ? Number(*report.median, "LUFS") : "no sound") << "; "
            << nStandOut << " of " << report.sounds.size() << " sounds stand out\n";
    }
    return bAllMeasured ? 0 : 1;
}
