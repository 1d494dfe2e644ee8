/*
 * Speaks a text and stores it as the sound of one OID in one group of a project. Run takes the
 * options off the command line, checks each value, and judges the text before it opens the project
 * or makes a folder, so a refused argument leaves the disk as it was. ImportOneSound then does the
 * speaking, encoding and storing from an ImportItem filled in along the way. Results go to out and
 * reasons for failure to err.
 */
#include "cli/SayCommand.h"

#include "authoring/project/Project.h"
#include "authoring/project/ProjectFolder.h"
#include "authoring/project/SoundImport.h"
#include "authoring/project/SpeechVoices.h"
#include "cli/CommandLine.h"
#include "cli/KeptSounds.h"
#include "cli/PrintedProgress.h"
#include "platform/Corvex.h"
#include "shared/LanguageSettings.h"

#include <QDir>
#include <QFileInfo>

// The %1 in the text is filled from ProjectFolder::kLastOid, the same limit the OID error in Run
// prints, so the two cannot drift apart. The speed range is written out by hand and has to follow
// kSlowestSpeech and kFastestSpeech.
QString CSayCommand::Usage() const {
    const QString strUsage = QStringLiteral(
        "usage: lexmora-cli say PROJECT.lmp OID TEXT [--group A|B] [--voice V] [--speed WPM]\n"
        "                       [--yes | --skip-existing] [--trash] [--no-normalize]\n"
        "                       [--bitrate K] [--rate R]\n"
        "\n"
        "Speaks TEXT with espeak-ng and stores it, encoded by lame, as the sound of OID\n"
        "(1 to %1) in the chosen group (A by default), normalised with mp3gain. TEXT is one\n"
        "argument (quote it; one that starts with \"-\" goes after \"--\"); \"-\" reads it from\n"
        "standard input instead.\n"
        "  --voice V        cmn (Mandarin), yue (Cantonese) or en (English), in any letter\n"
        "                   case. By default the locale's: Mandarin for zh_CN, zh_SG and zh_TW,\n"
        "                   Cantonese for zh_HK and zh_MO, English for others; under the C\n"
        "                   locale the one of the language Lexmora shows\n"
        "  --speed WPM      words a minute, 80 to 450 (175 by default)\n"
        "  --yes            replace a sound that exists already (otherwise it stays, and the\n"
        "                   command fails)\n"
        "  --skip-existing  leave a sound that exists already and succeed; it is named on a line\n"
        "                   \"skipped: SOUND (OID N, group G) exists already; source\" and the\n"
        "                   text (its first 40 characters)\n"
        "  --trash          keep the sounds it replaces or deletes in the desktop's trash (or,\n"
        "                   where it cannot take one, in ~/.local/share/Quorvi/history/), each\n"
        "                   named on a line \"kept: SOUND -> WHERE\"; a sound that cannot be\n"
        "                   kept is not replaced\n"
        "  --no-normalize   store the encoding only\n"
        "  --bitrate K      48, 64 (default), 96, 128 or 192 kbit/s\n"
        "  --rate R         32.0, 44.1 (default) or 48.0 kHz\n"
        "Exit status: 0 stored (or left by --skip-existing), 1 failed (the reason on standard\n"
        "error), 2 wrong arguments.\n");
    return strUsage.arg(ProjectFolder::kLastOid);
}

// Options come off the line before Positional() is asked for what remains, and Error() is read
// after both. An option added here has to be taken above that point too.
int CSayCommand::Run(const QStringList& args, QTextStream& out, QTextStream& err) {
    CCommandLine line(args);
    TakeGroupOption(line);
    TakeEncodingOptions(line);
    const QString strVoice = line.TakeOption(QStringLiteral("--voice"));
    // The default goes in as text, so that a speed left out passes the same conversion and range
    // check as one given.
    const QString strSpeed =
        line.TakeOption(QStringLiteral("--speed"), QString::number(kDefaultSpeech));
    const ExistingChoice existing = line.TakeExistingChoice();
    // Built before Positional() because it is handed the line: no other statement here takes
    // --trash.
    CKeptSounds kept(line, out);
    const bool bNoNormalize = line.TakeFlag(QStringLiteral("--no-normalize"));
    const QStringList positional = line.Positional();
    if (!line.Error().isEmpty())
        return UsageError(err, line.Error());
    // TEXT has to be one argument: 5 "good day" makes three with the project file, while 5 good
    // day makes four and is refused.
    if (positional.size() != 3)
        return UsageError(err, QStringLiteral("a project file, an OID and a text are needed"));
    const std::optional<SoundGroup> group = GroupOption();
    if (!group)
        return GroupError(err);
    const std::optional<SoundEncoding> encoding = EncodingOption();
    if (!encoding)
        return EncodingError(err);
    // A voice as users name it ("cmn") becomes the one espeak-ng speaks the language with here.
    const QString strNamedVoice = SpeechVoiceNamed(strVoice);
    // An empty strNamedVoice is an error only when a voice was asked for; without --voice the
    // language chooses one further down.
    if (!strVoice.isEmpty() && strNamedVoice.isEmpty())
        return UsageError(err, QStringLiteral("--voice takes cmn, yue or en"));
    // toInt gives 0 for text that is no number, so bSpeedOk tells that case apart for the check
    // below.
    bool bSpeedOk = false;
    const int nSpeed = strSpeed.toInt(&bSpeedOk);
    if (!bSpeedOk || nSpeed < kSlowestSpeech || nSpeed > kFastestSpeech)
        return UsageError(err, QStringLiteral("--speed takes 80 to 450"));
    const std::optional<int> oid = ParseOid(positional[1]);
    if (!oid) {
        err << "lexmora-cli say: " << positional[1] << ": the OID must be a number from 1 to "
            << ProjectFolder::kLastOid << '\n';
        return 1;
    }

    ImportItem item;
    item.strText = positional[2];
    if (item.strText == QLatin1String("-")) {
        // A page or more: read as it comes, at most a little more than may be spoken.
        QFile input;
        if (!input.open(stdin, QIODevice::ReadOnly)) {
            err << "lexmora-cli say: cannot read standard input\n";
            return 1;
        }
        // The read stops after kLongestSpeech + 1 bytes however much is piped in, so the memory
        // used stays bounded. The bytes are decoded as UTF-8 whatever the locale, and a line break
        // at the end stays part of the text.
        item.strText = QString::fromUtf8(input.read(kLongestSpeech + 1));
    }
    item.strVoice =
        strVoice.isEmpty()
            ? VoiceForLanguage(ChosenLanguage(Corvex::GetAppFilePath(), Corvex::GetAppDataPath()))
            : strNamedVoice;
    item.nSpeed = nSpeed;
    // Checked before the project is opened, so a text that cannot be spoken makes no group folder.
    if (const QString strProblem = SpeechProblem(item.strText, item.strVoice, item.nSpeed);
        !strProblem.isEmpty()) {
        err << "lexmora-cli say: " << strProblem << '\n';
        return 1;
    }

    CProject project;
    if (!OpenProject(project, positional[0], err))
        return 1;
    const QString strFolder = project.GroupFolder(*group);
    // mkpath also succeeds when the folder is there already, so this fails only when it can be
    // neither found nor made.
    if (!QDir().mkpath(strFolder)) {
        err << "lexmora-cli say: cannot make the folder " << strFolder << '\n';
        return 1;
    }
    item.strTarget = ProjectFolder::SoundFile(strFolder, *oid);
    // One look at the disk serves three uses: the skip, the refusal and the argument to
    // ImportOneSound.
    const bool bExists = QFileInfo::exists(item.strTarget);
    const QString strExisting = ExistingSoundText(QFileInfo(item.strTarget).fileName(), *oid,
                                                  *group, SpokenSource(item.strText));
    // With no sound there, the choice plays no part. With one there, Skip reports on standard
    // output and exits 0, no choice at all is an error with exit 1, and Replace goes on to the
    // import.
    if (bExists && existing == ExistingChoice::Skip) {
        out << "skipped: " << strExisting << '\n';
        return 0;
    }
    if (bExists && existing != ExistingChoice::Replace) {
        err << "lexmora-cli say: " << strExisting
            << "; use --yes to replace it or --skip-existing to leave it\n";
        return 1;
    }
    // Started after the skip and the refusal have returned, since those runs replace nothing.
    kept.Start();
    CPrintedProgress progress(out);
    if (const Result stored = ImportOneSound(item, bExists, !bNoNormalize, progress, *encoding);
        !stored) {
        err << "lexmora-cli say: " << item.strTarget << ": " << stored.strError << '\n';
        return 1;
    }
    return 0;
}
