/*
 * Shows the list of texts kept beside a project, or sets it from a table and then shows the
 * result. The stored script is loaded in both cases, because new rows take over the states of old
 * ones. Table rows are gathered in a separate list and handed to the script only when none was
 * refused, so one bad row leaves the saved script alone. Both paths end in the same printing, as
 * tab-separated lines or as JSON.
 */
#include "cli/ScriptCommand.h"

#include "authoring/project/Project.h"
#include "authoring/project/ProjectFolder.h"
#include "authoring/project/ProjectScript.h"
#include "authoring/project/SoundTable.h"
#include "authoring/project/SpeechVoices.h"
#include "cli/CommandLine.h"
#include "platform/Corvex.h"
#include "shared/LanguageSettings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// The columns, their order and the JSON keys named here are the ones Run writes; they have to
// change together.
QString CScriptCommand::Usage() const {
    return QStringLiteral(
        "usage: lexmora-cli script PROJECT.lmp [--json]\n"
        "       lexmora-cli script PROJECT.lmp --from TABLE [--encoding E]\n"
        "\n"
        "A project's script: the texts the author is to record, one row an OID, kept beside the\n"
        "project file as NAME.script.tsv (a plain UTF-8 table: oid, group, state, text). Each\n"
        "row's state is \"to record\", \"draft\" (spoken by the synthesiser: 'say', Speak and\n"
        "text rows of import-table mark their sounds so), \"recorded\" (a take, or a file, went\n"
        "in over it) or \"skipped\". Without --from, prints the rows (OID, group, state, text,\n"
        "separated by tabs) and how many are recorded.\n"
        "  --from TABLE  sets the script from the text rows of a table as import-table reads\n"
        "                it (oid, group, text; rows of a file are left out); a row of the old\n"
        "                script for the same OID and group keeps its state. Nothing is recorded\n"
        "                or spoken.\n"
        "  --encoding E  the table's text encoding, as import-table takes it\n"
        "  --json        one JSON object: \"rows\" (each with \"oid\", \"group\", \"state\",\n"
        "                \"text\"), \"recorded\", \"skipped\", \"drafts\", \"toRecord\"\n"
        "Exit status: 0 shown or set, 1 the project, the script or the table cannot be read (or\n"
        "the table has a row that is no script's: named), 2 wrong arguments.\n");
}

// The options are independent: --json decides how the script is printed, also after --from has set
// it.
int CScriptCommand::Run(const QStringList& args, QTextStream& out, QTextStream& err) {
    CCommandLine line(args);
    const bool bJson = line.TakeFlag(QStringLiteral("--json"));
    const QString strTable = line.TakeOption(QStringLiteral("--from"));
    const QString strEncoding = line.TakeOption(QStringLiteral("--encoding"));
    const QStringList positional = line.Positional();
    if (!line.Error().isEmpty())
        return UsageError(err, line.Error());
    if (positional.size() != 1)
        return UsageError(err, QStringLiteral("one project file is needed"));
    // Parsed even without --from, so a wrong --encoding is refused before the project is opened.
    const ResultOf<TableEncoding> encodingOption = ParseTableEncoding(strEncoding);
    if (!encodingOption)
        return UsageError(err, encodingOption.strError);
    const TableEncoding tableEncoding = encodingOption.value;
    const QString strPrefix = QStringLiteral("lexmora-cli script: ");
    CProject project;
    if (!OpenProject(project, positional.front(), err, false))
        return 1;
    CProjectScript script;
    // Needed before the table is read: Find and Rows below look up the old states in this script.
    if (const Result loaded = script.Load(project.m_strProjectFile); !loaded) {
        err << strPrefix << Printable(loaded.strError) << '\n';
        return 1;
    }

    if (!strTable.isEmpty()) {
        // The chosen language supplies two fallbacks to the table reader: a voice and a legacy
        // text encoding.
        const int nLanguage = ChosenLanguage(Corvex::GetAppFilePath(), Corvex::GetAppDataPath());
        CSoundTable table;
        if (const Result read = table.Load(strTable, VoiceForLanguage(nLanguage), tableEncoding,
                                           CSoundTable::LegacyEncodingFor(nLanguage));
            !read) {
            err << strPrefix << strTable << ": " << Printable(read.strError) << '\n';
            return 1;
        }
        QList<ScriptRow> rows;
        // Refused rows are noted and the loop goes on, so that one run names them all.
        bool bRefused = false;
        for (const SoundTableRow& row : table.Rows()) {
            if (row.strText.isEmpty())
                continue; // a file of its own: nothing to read out
            // A row with a text but no usable OID has no place in a script; the reader's own
            // problems for it, joined by semicolons, are the reason shown.
            if (row.nOid < 1) {
                err << strPrefix << strTable << ", row " << row.nRow << ": "
                    << Printable(row.problems.join(QStringLiteral("; "))) << '\n';
                bRefused = true;
                continue;
            }
            // Find gives an index into the old rows, negative when the OID and group are not
            // there.
            const int nOld = script.Find(row.nOid, row.group);
            // Compares with the rows accepted so far, by OID and group together. With rows 5 A, 5
            // B and 5 A, the first two are accepted and the third is reported as a duplicate.
            const bool bTwice = std::any_of(rows.cbegin(), rows.cend(), [&](const ScriptRow& r) {
                return r.nOid == row.nOid && r.group == row.group;
            });
            if (bTwice) {
                err << strPrefix << strTable << ", row " << row.nRow << ": OID " << row.nOid
                    << " of group " << GroupLetter(row.group) << " twice\n";
                bRefused = true;
                continue;
            }
            // The text comes from the table and the state from the old script, even when the text
            // differs: an old recorded row 12 A "cat" and a table row 12 A "dog" give "dog", still
            // recorded. A pair new to the script starts as to record.
            rows.append({row.nOid, row.group, row.strText,
                         nOld >= 0 ? script.Rows()[nOld].state : ScriptState::ToRecord});
        }
        // Has to stay ahead of SetRows and Save, or a partly refused table would replace the
        // stored script.
        if (bRefused)
            return 1;
        script.SetRows(rows);
        if (const Result saved = script.Save(); !saved) {
            err << strPrefix << Printable(saved.strError) << '\n';
            return 1;
        }
    }

    // Counted after a possible SetRows, so the numbers belong to the rows printed below.
    const ScriptCounts counts = script.Counts();
    // Texts go into the JSON as they are, since QJsonDocument escapes control characters itself.
    // QJsonObject sorts its keys, so the order of the insert calls does not show in the output.
    if (bJson) {
        QJsonArray rows;
        for (const ScriptRow& row : script.Rows()) {
            QJsonObject item;
            item.insert(QStringLiteral("oid"), row.nOid);
            item.insert(QStringLiteral("group"), GroupLetter(row.group));
            item.insert(QStringLiteral("state"), ScriptStateName(row.state));
            item.insert(QStringLiteral("text"), row.strText);
            rows.append(item);
        }
        QJsonObject result;
        result.insert(QStringLiteral("rows"), rows);
        result.insert(QStringLiteral("recorded"), counts.nRecorded);
        result.insert(QStringLiteral("skipped"), counts.nSkipped);
        result.insert(QStringLiteral("drafts"), counts.nDrafts);
        result.insert(QStringLiteral("toRecord"), counts.nToRecord);
        out << QJsonDocument(result).toJson(QJsonDocument::Indented);
        return 0;
    }
    // The text is the one column with free content, so it passes through Printable.
    for (const ScriptRow& row : script.Rows())
        out << row.nOid << '\t' << GroupLetter(row.group) << '\t' << ScriptStateName(row.state)
            << '\t' << Printable(row.strText) << '\n';
    // Ten rows with 4 recorded, 1 skipped, 2 drafts and 3 open print "4 of 10 recorded, 1 skipped,
    // 2 drafts, 3 to record".
    out << counts.nRecorded << " of " << counts.nRows << " recorded, " << counts.nSkipped
        << " skipped, " << counts.nDrafts << " drafts, " << counts.nToRecord << " to record\n";
    return 0;
}
