/*
 * Replaces a project's cover sound with a given audio file. Run checks the arguments and the
 * source file before it opens the project, then leaves converting and storing to ImportOneSound,
 * with a progress object that shows nothing. On success the path of the cover is printed, so a
 * script can read it from standard output.
 */
#include "cli/SetCoverCommand.h"

#include "authoring/project/Project.h"
#include "authoring/project/SoundImport.h"
#include "authoring/project/SoundProgress.h"
#include "cli/CommandLine.h"
#include "cli/KeptSounds.h"

#include <QFileInfo>

namespace {

// The cover's only output is its path: the texts of adding a sound are not shown.
class CSilentProgress : public ISoundProgress {
public:
    // The empty bodies hide no failure: that comes back in the Result of ImportOneSound, and Run
    // prints it.
    void SetHeading(const QString&) override {}
    void SetRange(int) override {}
    void StepIt() override {}
    void SetDetailText(const QString&) override {}
    void PumpMessages() override {}
};

} // namespace

QString CSetCoverCommand::Usage() const {
    return QStringLiteral(
        "usage: lexmora-cli set-cover PROJECT.lmp FILE [--bitrate K] [--rate R]\n"
        "                             [--max-minutes N] [--trash]\n"
        "\n"
        "Makes FILE the project's cover sound title.mp3 (under its real name when the project\n"
        "has one in another letter case). An MP3 is copied as it is; any other audio file is\n"
        "decoded by ffmpeg and encoded by lame. A file that is no sound leaves the cover as it\n"
        "was.\n"
        "  --bitrate K      48, 64 (default), 96, 128 or 192 kbit/s for a file that is not MP3\n"
        "  --rate R         32.0, 44.1 (default) or 48.0 kHz for a file that is not MP3\n"
        "  --max-minutes N  the longest (1 to 1440 minutes, 60 or the setting\n"
        "                   Sound/MaxMinutes by default) for a file that is not MP3\n"
        "  --trash          keep the sounds it replaces or deletes in the desktop's trash (or,\n"
        "                   where it cannot take one, in ~/.local/share/Quorvi/history/), named\n"
        "                   on a line \"kept: SOUND -> WHERE\"; a cover that cannot be kept is\n"
        "                   not replaced\n"
        "Exit status: 0 set, 1 failed (the reason on standard error), 2 wrong arguments.\n");
}

// There is no --yes here: an existing cover is replaced without a question, and --trash is the way
// to keep the old one.
int CSetCoverCommand::Run(const QStringList& args, QTextStream& out, QTextStream& err) {
    CCommandLine line(args);
    TakeEncodingOptions(line);
    CKeptSounds kept(line, out);
    const QStringList positional = line.Positional();
    if (!line.Error().isEmpty())
        return UsageError(err, line.Error());
    if (positional.size() != 2)
        return UsageError(err, QStringLiteral("a project file and a sound file are needed"));
    const std::optional<SoundEncoding> encoding = EncodingOption();
    if (!encoding)
        return EncodingError(err);
    // A relative name is resolved against the working directory, and the check and the import both
    // get the absolute path.
    const QFileInfo source(positional[1]);
    if (const QString strProblem = SourceFileProblem(source.absoluteFilePath());
        !strProblem.isEmpty()) {
        err << "lexmora-cli set-cover: " << strProblem << '\n';
        return 1;
    }
    CProject project;
    if (!OpenProject(project, positional[0], err))
        return 1;

    // Taken as any sound is: made into an MP3 when it is none, checked, and written beside the
    // cover before it takes the cover's name, so that a failure keeps the old cover.
    const QString strCover = project.CoverFile();
    // Comes after the checks that can refuse the command and right before the one call that may
    // replace the cover.
    kept.Start();
    CSilentProgress progress;
    // Whether a cover exists is looked up at the moment of the call. The false stands where say
    // passes its choice to normalise, so the cover's loudness is not evened.
    if (const Result set = ImportOneSound(source.absoluteFilePath(), strCover,
                                          QFileInfo::exists(strCover), false, progress, *encoding);
        !set) {
        err << "lexmora-cli set-cover: " << set.strError << '\n';
        return 1;
    }
    out << strCover << '\n';
    return 0;
}
