/*
 * Brings sounds into the project from a folder, dropped files, a spoken text or a table, each
 * ending in a sound job. Folder and file adds differ only in how they are queued and then share
 * one import path; a spoken text makes a single item; a table brings items for either group. The
 * questions are asked over the window before a job starts, and failure windows open after it has
 * returned. The job lambdas work on locals by reference, so these must stay alive until
 * RunSoundJob is done.
 */
#include "authoring/app/SoundSources.h"

#include "authoring/app/FailureListDlg.h"
#include "authoring/app/ImportTableDlg.h"
#include "authoring/app/LexmoraHost.h"
#include "authoring/app/ProgressView.h"
#include "authoring/app/SoundJob.h"
#include "authoring/app/SpeakDlg.h"
#include "authoring/project/Project.h"
#include "authoring/project/ProjectFolder.h"
#include "authoring/project/TextHelpers.h"
#include "platform/Corvex.h"
#include "shared/IniFile.h"
#include "shared/LanguageCatalogue.h"
#include "shared/LexmoraText.h"
#include "shared/TextFormat.h"
#include "shared/ui/AppSupport.h"
#include "shared/ui/UserPrompts.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace {

// The sounds the status line names after a failed operation; the progress window names more.
constexpr int kStatusNames = 5;

// A text cut to nLength characters, with an ellipsis where it was cut.
QString Shortened(const QString& strText, qsizetype nLength) {
    // The ellipsis counts towards the limit: at nLength 60, a text of 60 characters stays whole
    // and one of 61 becomes its first 59 plus the ellipsis.
    return strText.size() <= nLength ? strText : strText.left(nLength - 1) + QChar(0x2026);
}

} // namespace

CSoundSources::CSoundSources(ILexmoraHost& host, QWidget* pWindow,
                             std::function<SoundEncoding()> encoding, bool bAdjustVolume)
    : m_host(host), m_pWindow(pWindow), m_encoding(std::move(encoding)),
      m_bAdjustVolume(bAdjustVolume) {}

// Looked up afresh at each call, so the answer follows the group the project has at that moment.
QString CSoundSources::GroupFolder() const {
    return m_host.Project().GroupFolder(GroupFromIndex(m_host.Project().m_nSoundGroup));
}

SoundGroup CSoundSources::Group() const {
    return GroupFromIndex(m_host.Project().m_nSoundGroup);
}

// A group other than B is written as A.
QString CSoundSources::SoundNaming(const QString& strSound, int nOid, SoundGroup group) {
    return tr("%1 (OID %2, group %3)")
        .arg(strSound)
        .arg(nOid)
        .arg(group == SoundGroup::B ? QStringLiteral("B") : QStringLiteral("A"));
}

// Every answer except Yes leaves the project's sound as it is.
bool CSoundSources::ConfirmReplace(QWidget* pWindow, const QString& strSound, int nOid,
                                   SoundGroup group, const QString& strSource) {
    const QString strQuestion = FormatText(
        LexmoraText("Text[26]", "Project already exists audio file %s, whether overwrite?"),
        {SoundNaming(strSound, nOid, group)});
    // The source is joined on after FormatText has run, so nothing in a file name or a spoken text
    // can be taken for the question's own placeholder.
    return Prompts().AskYesNo(pWindow, strQuestion + u'\n' + tr("The new sound: %1").arg(strSource),
                              LexmoraMessageTitle()) == IUserPrompts::Answer::Yes;
}

ExistingAnswer CSoundSources::AskAboutExisting(QWidget* pWindow, const QList<ExistingSound>& sounds,
                                               SoundGroup group) {
    QStringList details;
    // Both texts go into one arg() call, which fills the two places in a single pass; a file name
    // that contains "%2" is therefore left alone.
    for (const ExistingSound& sound : sounds)
        details.append(
            tr("%1 by %2").arg(SoundNaming(sound.strSound, sound.nOid, group), sound.strSource));
    const int nChosen = Prompts().AskChoice(
        pWindow, tr("These sounds of the project would be replaced (%1):").arg(sounds.size()),
        details,
        {tr("Replace All"), tr("Skip Existing"),
         GetLanguageText(QStringLiteral("Global"), QStringLiteral("Button[1]"),
                         QStringLiteral("&Cancel"))},
        LexmoraMessageTitle());
    // The number is the position in the button list above, so the order of the labels and this
    // mapping must change together. Anything but 0 or 1 counts as Cancel.
    return nChosen == 0   ? ExistingAnswer::ReplaceAll
           : nChosen == 1 ? ExistingAnswer::SkipExisting
                          : ExistingAnswer::Cancel;
}

void CSoundSources::BatchAdd() {
    const QString strFolder = Prompts().PickFolder(
        m_pWindow, LexmoraText("Text[32]", "Select the sound file folder"), QString());
    if (!strFolder.isEmpty())
        AddFolder(strFolder);
}

// Window and group are captured by value when the question is made: it names the group current at
// that time and does not depend on this object afterwards.
ExistingQuestion CSoundSources::AskOnce() const {
    return [pWindow = m_pWindow, group = Group()](const QList<ExistingSound>& sounds) {
        return AskAboutExisting(pWindow, sounds, group);
    };
}

// The hash is filled while the first argument is evaluated, and ImportQueued takes it by
// reference, so it sees the refusals although both stand in the same call.
void CSoundSources::AddFolder(const QString& strFolder) {
    QHash<QString, QString> refused;
    ImportQueued(QueueBatchImport(strFolder, GroupFolder(), AskOnce(), nullptr, &refused), refused);
}

void CSoundSources::AddFiles(const QStringList& files) {
    QHash<QString, QString> refused;
    ImportQueued(QueueBatchFiles(files, GroupFolder(), AskOnce(), nullptr, &refused), refused);
}

void CSoundSources::ImportQueued(const QList<ImportItem>& items,
                                 const QHash<QString, QString>& refused) {
    // Two files of one OID: the user learns which, whatever else is imported.
    QStringList clashes;
    // Iterating the hash gives its values, the reasons, in no fixed order. Files refused for the
    // same reason share one text, which is reported once.
    for (const QString& strReason : refused)
        if (!clashes.contains(strReason))
            clashes.append(strReason);
    if (!clashes.isEmpty())
        m_host.SetStatusText(clashes.join(QStringLiteral("; ")));
    // Tested after the refusals are shown, so a batch in which nothing could be queued still tells
    // why, and the volume question is not asked for nothing.
    if (items.isEmpty())
        return;
    // The answer given here decides for this batch; m_bAdjustVolume plays no part in it.
    const bool bNormalize =
        Prompts().AskYesNo(
            m_pWindow,
            LexmoraText("Text[49]",
                        "Automatically adjust the volume? The adjustment will take a long time!"),
            LexmoraMessageTitle()) == IUserPrompts::Answer::Yes;
    // Declared outside the job because the failure window below needs it after the job has ended.
    // If the job's function did not run, it stays empty and no window opens.
    SoundResults results;
    RunSoundJob(m_host, m_pWindow, [&](CProgressView& view) -> std::optional<Result> {
        results = RunBatchImport(items, bNormalize, view, 0, m_encoding());
        if (results.failures.isEmpty())
            return Result::Ok();
        return Result::Fail(
            SoundFailureText(results, static_cast<int>(items.size()), kStatusNames));
    });
    if (!results.failures.isEmpty())
        ShowFailureList(m_pWindow, LexmoraText("Button[24]", "Batch Add"), FailureLines(results),
                        static_cast<int>(items.size()));
}

// The dialog is accepted only with a valid OID and a speakable text (CSpeakDlg::OnOK), so neither
// is checked again here. Saying No to the replacement ends the whole operation.
void CSoundSources::Speak(const QString& strOid) {
    CSpeakDlg dialog(m_encoding(), m_pWindow);
    dialog.m_strOid = strOid;
    dialog.m_strVoice = VoiceForLanguage(m_host.Language());
    if (Prompts().RunDialog(dialog) != QDialog::Accepted)
        return;
    const int nOid = ParseLeadingInt(dialog.m_strOid);
    ImportItem item;
    item.strText = dialog.m_strText;
    item.strVoice = dialog.m_strVoice;
    item.nSpeed = dialog.m_nSpeed;
    item.strTarget = ProjectFolder::SoundFile(GroupFolder(), nOid);
    // Looked up once and used twice: to decide whether to ask, and to tell ImportOneSound what was
    // found.
    const bool bExists = Corvex::CheckFileExist(item.strTarget);
    // simplified() turns line breaks and runs of blanks into single spaces, so a text of several
    // lines fits on the question's one line before it is cut to 60 characters.
    if (bExists &&
        !ConfirmReplace(m_pWindow, QFileInfo(item.strTarget).fileName(), nOid, Group(),
                        tr("the spoken text \"%1\"").arg(Shortened(item.strText.simplified(), 60))))
        return;
    RunSoundJob(m_host, m_pWindow, [&](CProgressView& view) -> std::optional<Result> {
        const Result stored = ImportOneSound(item, bExists, m_bAdjustVolume, view, m_encoding());
        if (stored)
            return stored;
        return Result::Fail(QFileInfo(item.strTarget).fileName() + QStringLiteral(": ") +
                            stored.strError);
    });
}

void CSoundSources::ImportTable() {
    const QString strTable =
        Prompts().OpenFile(m_pWindow,
                           tr("Tables (*.csv *.tsv *.txt *.xlsx "
                              "*.ods)|*.csv;*.tsv;*.txt;*.xlsx;*.ods|All files (*)|*||"),
                           m_host.Project().m_strProjectFolder);
    if (strTable.isEmpty())
        return;
    // Both folders are needed whichever group is current, since each row of the table names its
    // own group.
    const QString strGroupA = m_host.Project().GroupFolder(SoundGroup::A);
    const QString strGroupB = m_host.Project().GroupFolder(SoundGroup::B);
    CImportTableDlg dialog(strTable, VoiceForLanguage(m_host.Language()), strGroupA, strGroupB,
                           m_pWindow);
    // Only the starting value: the job below reads m_bNormalize back from the dialog, not the
    // window's setting.
    dialog.m_bNormalize = m_bAdjustVolume;
    dialog.m_legacyEncoding = CSoundTable::LegacyEncodingFor(m_host.Language());
    dialog.Reload();
    if (Prompts().RunDialog(dialog) != QDialog::Accepted || !dialog.IsReady())
        return;
    const QList<ImportItem> items = dialog.Items();
    const QList<SoundTableRow>& rows = dialog.Table().Rows();
    // The group B folder is made only when at least one row goes there. If it cannot be made, the
    // import ends before any item is stored, the rows for group A included.
    if (std::any_of(rows.begin(), rows.end(),
                    [](const SoundTableRow& row) { return row.group == SoundGroup::B; }) &&
        !ProjectFolder::MakeGroupBFolder(m_host.Project().m_strProjectFolder))
        return m_host.SetStatusText(tr("The folder %1 cannot be made.").arg(strGroupB));
    QList<FailureLine> failures;
    RunSoundJob(m_host, m_pWindow, [&](CProgressView& view) -> std::optional<Result> {
        const SoundResults results =
            RunBatchImport(items, dialog.m_bNormalize, view, 0, m_encoding());
        if (results.failures.isEmpty())
            return Result::Ok();
        QStringList failed;
        for (const SoundFailure& failure : results.failures) {
            // nItem is used as an index into both the rows and the items, so the two lists must
            // stay in the same order, one item to a row. The number shown is the row's own nRow,
            // not that index.
            const QString strRow =
                tr("row %1").arg(dialog.Table().Rows().value(failure.nItem).nRow);
            failed.append(tr("row %1: %2")
                              .arg(dialog.Table().Rows().value(failure.nItem).nRow)
                              .arg(failure.strReason));
            failures.append({strRow + QStringLiteral(" (") +
                                 QFileInfo(items.value(failure.nItem).strTarget).fileName() + u')',
                             failure.strReason});
        }
        // With two failures among ten items this reads "2 of 10 rows failed: row 3: ...; row 7:
        // ...".
        return Result::Fail(tr("%1 of %2 rows failed: %3")
                                .arg(results.failures.size())
                                .arg(items.size())
                                .arg(failed.join(QStringLiteral("; "))));
    });
    if (!failures.isEmpty())
        ShowFailureList(m_pWindow, tr("Import Table"), failures, static_cast<int>(items.size()));
}
