/*
 * Makes the sounds listed in a table, as an all-or-nothing check followed by a batch run. The
 * table is loaded and its targets are checked against both group folders; a single problem ends
 * the run before a folder is made or a sound is written. The rows then become import items, less
 * those that --skip-existing leaves alone, and RunBatchImport handles them. Since skipping shifts
 * positions, a second list leads from each item back to its row, so that a failure can be reported
 * with the row number the user knows.
 */
#include "cli/ImportTableCommand.h"

#include "authoring/project/BatchImport.h"
#include "authoring/project/Project.h"
#include "authoring/project/ProjectFolder.h"
#include "authoring/project/SoundTable.h"
#include "authoring/project/SpeechVoices.h"
#include "cli/CommandLine.h"
#include "cli/KeptSounds.h"
#include "cli/PrintedProgress.h"
#include "platform/Corvex.h"
#include "shared/LanguageSettings.h"

#include <QDir>
#include <QFileInfo>

QString CImportTableCommand::Usage() const {
    const QString strUsage = QStringLiteral(
        "usage: lexmora-cli import-table PROJECT.lmp TABLE [--yes | --skip-existing] [--trash]\n"
        "                                [--normalize] [--jobs N] [--bitrate K] [--rate R]\n"
        "                                [--max-minutes N] [--encoding NAME]\n"
        "\n"
        "Makes the sounds a table lists. TABLE is text separated by tabs, commas or\n"
        "semicolons as spreadsheets save it (fields quoted as CSV quotes them), or the first\n"
        "sheet of an .xlsx or .ods workbook, one sound a row:\n"
        "  oid     1 to %1\n"
        "  group   A or B (empty is A)\n"
        "  file    an audio file, relative to the table's folder (MP3 is copied, other\n"
        "          formats are decoded by ffmpeg and encoded by lame)\n"
        "  text    or a text to speak with espeak-ng\n"
        "  voice   cmn (Mandarin), yue (Cantonese) or en (English) for a text; by default\n"
        "          the locale's (Mandarin for zh_CN, zh_SG and zh_TW, Cantonese for zh_HK\n"
        "          and zh_MO, English for others; under the C locale the one of Lexmora's\n"
        "          language)\n"
        "A header row names the columns in any order; without one they come in this order\n"
        "and the third column is a file when it ends with an audio file's extension.\n"
        "Every row is checked first (OID, group, file, voice, the same sound twice, a sound\n"
        "that exists already); one problem and nothing is imported (the first 100 problems\n"
        "are named, the rest counted; a quote that is never closed refuses the table by its\n"
        "row). The voice is a text's: a file's row ignores it. Then the rows run side by\n"
        "side and are reported in the table's order.\n"
        "  --yes         replace sounds that exist already (otherwise each is a problem)\n"
        "  --skip-existing leave sounds that exist already and import the other rows; each is\n"
        "                named on a line \"skipped: SOUND (OID N, group G) exists already;\n"
        "                source FILE (row R)\" (for a text: its first 40 characters, quoted)\n"
        "  --trash       keep the sounds it replaces or deletes in the desktop's trash (or,\n"
        "                where it cannot take one, in ~/.local/share/Quorvi/history/), each\n"
        "                named on a line \"kept: SOUND -> WHERE\"; a sound that cannot be kept\n"
        "                is not replaced and its row fails\n"
        "  --normalize   normalise each sound's volume with mp3gain\n"
        "  --jobs N      sounds made at once (one per core by default)\n"
        "  --bitrate K   48, 64 (default), 96, 128 or 192 kbit/s\n"
        "  --rate R      32.0, 44.1 (default) or 48.0 kHz\n"
        "  --max-minutes N the longest (1 to 1440 minutes, 60 or the setting\n"
        "                Sound/MaxMinutes by default) for a file\n"
        "  --encoding NAME the text's encoding: utf-8, utf-16, gb18030 or big5 (any letter\n"
        "                case). By default UTF-16 is known by its byte-order mark, UTF-8 by\n"
        "                its bytes, and other text is read as Big5 when Lexmora's language\n"
        "                is Traditional Chinese, as GB18030 otherwise\n"
        "Exit status: 0 every row imported (or left by --skip-existing), 1 a problem or a\n"
        "failed row (each named with its row number on standard error), 2 wrong arguments.\n");
    // Fills the %1 in the oid line of the text with the highest OID.
    return strUsage.arg(ProjectFolder::kLastOid);
}

int CImportTableCommand::Run(const QStringList& args, QTextStream& out, QTextStream& err) {
    CCommandLine line(args);
    TakeEncodingOptions(line);
    const ExistingChoice existing = line.TakeExistingChoice();
    CKeptSounds kept(line, out);
    const bool bNormalize = line.TakeFlag(QStringLiteral("--normalize"));
    const QString strJobs = line.TakeOption(QStringLiteral("--jobs"));
    const QString strEncoding = line.TakeOption(QStringLiteral("--encoding"));
    const QStringList positional = line.Positional();
    // Error is read after the last Take call and Positional, so this one check covers them all.
    if (!line.Error().isEmpty())
        return UsageError(err, line.Error());
    if (positional.size() != 2)
        return UsageError(err, QStringLiteral("a project file and a table are needed"));
    const std::optional<SoundEncoding> encoding = EncodingOption();
    if (!encoding)
        return EncodingError(err);
    const std::optional<int> jobs = ParseJobs(strJobs);
    if (!jobs)
        return UsageError(err, QStringLiteral("--jobs takes a number from 1 to 256"));
    const int nJobs = *jobs;
    // Parsed before the project is opened, so an unknown encoding name is a usage error with
    // status 2 and carries the parser's own message.
    const ResultOf<TableEncoding> encodingOption = ParseTableEncoding(strEncoding);
    if (!encodingOption)
        return UsageError(err, encodingOption.strError);
    const TableEncoding tableEncoding = encodingOption.value;

    CProject project;
    if (!OpenProject(project, positional[0], err))
        return 1;
    // The language supplies two defaults for Load: the voice for texts whose row names none, and
    // the encoding for text that is recognised neither as UTF-16 nor as UTF-8.
    const int nLanguage = ChosenLanguage(Corvex::GetAppFilePath(), Corvex::GetAppDataPath());
    const QString strVoice = VoiceForLanguage(nLanguage);
    CSoundTable table;
    if (const Result loaded = table.Load(positional[1], strVoice, tableEncoding,
                                         CSoundTable::LegacyEncodingFor(nLanguage));
        !loaded) {
        err << "lexmora-cli import-table: " << positional[1] << ": " << loaded.strError << '\n';
        return 1;
    }
    const QString strGroupA = project.GroupFolder(SoundGroup::A);
    const QString strGroupB = project.GroupFolder(SoundGroup::B);
    // The last argument says whether existing sounds are accepted. It is true with --yes and with
    // --skip-existing; without either, each existing sound becomes a problem. The call has to come
    // before Problems is read, or those problems would be missed.
    table.CheckTargets(strGroupA, strGroupB, existing != ExistingChoice::Unasked);
    if (const QStringList problems = table.Problems(); !problems.isEmpty()) {
        // The problems are printed through Printable because they can quote text from the table.
        for (const QString& strProblem : problems)
            err << "lexmora-cli import-table: " << Printable(strProblem) << '\n';
        err << "lexmora-cli import-table: nothing was imported\n";
        return 1;
    }
    // Records whether some row belongs to group B; the folder loop below needs it to avoid making
    // an empty folder.
    bool bGroupB = false;
    for (const SoundTableRow& row : table.Rows())
        bGroupB = bGroupB || row.group == SoundGroup::B;
    for (const QString& strFolder : {strGroupA, strGroupB}) {
        // Group B's folder is passed over when no row uses it, and the short-circuit then keeps
        // mkpath from running. Group A's folder is made in either case, even for a table with rows
        // of group B alone.
        if ((strFolder == strGroupB && !bGroupB) || QDir().mkpath(strFolder))
            continue;
        err << "lexmora-cli import-table: cannot make the folder " << strFolder << '\n';
        return 1;
    }

    // The rows to import, and the place in the table of each.
    QList<ImportItem> items;
    // If the first of three rows is skipped, items holds the rows at 1 and 2 and this list holds
    // {1, 2}; a failure of item 0 then leads to row 1. The two lists must be appended to together.
    QList<qsizetype> rowOfItem;
    // The loop uses one index for allItems and table.Rows(), so Items has to give one item per row
    // in the rows' order.
    const QList<ImportItem> allItems = table.Items(strGroupA, strGroupB);
    const QDir tableFolder = QFileInfo(positional[1]).absoluteDir();
    for (qsizetype i = 0; i < allItems.size(); ++i) {
        const ImportItem& item = allItems[i];
        // An existing target gets this far only with --yes or --skip-existing, since otherwise it
        // was a problem above. With --yes it stays in the queue and is replaced.
        if (existing == ExistingChoice::Skip && QFileInfo::exists(item.strTarget)) {
            const SoundTableRow& row = table.Rows()[i];
            // A row without a file is a text to speak, so the text itself serves as its source. A
            // file is shown relative to the table's folder, whatever the current directory is.
            const QString strSource = row.strFile.isEmpty()
                                          ? SpokenSource(row.strText)
                                          : tableFolder.relativeFilePath(row.strFile);
            out << "skipped: "
                << ExistingSoundText(QFileInfo(item.strTarget).fileName(), row.nOid, row.group,
                                     strSource)
                << " (row " << row.nRow << ")\n";
            continue;
        }
        // Rows that are left alone never reach RunBatchImport, so they cannot fail and do not
        // affect the exit status.
        items.append(item);
        rowOfItem.append(i);
    }
    out.flush();
    // Started after the last early return and after the flush, so a run that is refused keeps
    // nothing and the skipped lines come out first.
    kept.Start();
    CPrintedProgress progress(out);
    const SoundResults results = RunBatchImport(items, bNormalize, progress, nJobs, *encoding);
    if (results.failures.isEmpty())
        return 0;
    for (const SoundFailure& failure : results.failures) {
        // value is used in place of [] for both lookups: an item number outside the list gives -1,
        // and -1 gives a default row instead of a read out of bounds. The reference keeps the
        // returned copy alive for the loop body. The number printed is the row's own nRow, not its
        // index.
        const SoundTableRow& row = table.Rows().value(rowOfItem.value(failure.nItem, -1));
        err << "lexmora-cli import-table: row " << row.nRow << " (OID " << row.nOid
            << "): " << failure.strReason << '\n';
    }
    // The total counts the rows that were to be imported; rows skipped above are not in it.
    err << "lexmora-cli import-table: " << results.failures.size() << " of " << items.size()
        << " rows failed\n";
    return 1;
}
