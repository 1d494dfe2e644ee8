// The sound list panel's commands that put sounds into the project or take them out: the cover,
// Add and Update, a file dropped on a row, Delete, Convert and Record. Each is one change that
// Undo can take back.

#include "authoring/app/SoundListPanel.h"

#include "authoring/app/Busy.h"
#include "authoring/app/FailureListDlg.h"
#include "authoring/app/LexmoraControl.h"
#include "authoring/app/LexmoraHost.h"
#include "authoring/app/PlayerBar.h"
#include "authoring/app/ProgressView.h"
#include "authoring/app/RecordPanel.h"
#include "authoring/app/SoundJob.h"
#include "authoring/app/SoundSources.h"
#include "authoring/app/UndoHistory.h"
#include "authoring/project/Project.h"
#include "authoring/project/ProjectFolder.h"
#include "authoring/project/TextHelpers.h"
#include "platform/Corvex.h"
#include "shared/IniFile.h"
#include "shared/LexmoraText.h"
#include "shared/TextFormat.h"
#include "shared/ui/AppSupport.h"
#include "shared/ui/ControlId.h"
#include "shared/ui/UserPrompts.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

// The sounds the status line names after a failed convert; the list window names all.
constexpr int kStatusNames = 5;

} // namespace

void CSoundListPanel::OnSetCover() {
    m_host.PlayerBar().Close();
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty()) {
        // Any audio file: it is encoded as Add encodes it.
        const QString strSource =
            Prompts().OpenFile(window(), SoundFileFilter(), m_project.m_strProjectFolder);
        if (!strSource.isEmpty())
            SetCoverFrom(strSource);
        return;
    }
    const SoundRow& row = m_project.m_lstSounds.Row(rows.front());
    if (Prompts().AskYesNo(
            window(),
            FormatText(
                LexmoraText("Text[21]",
                            "Make sure that the number [%s] audio is set to cover the sound?"),
                {row.Oid()}),
            LexmoraMessageTitle()) != IUserPrompts::Answer::Yes)
        return;
    SetCoverFrom(row.Path(), row.Oid());
}

void CSoundListPanel::SetCoverFrom(const QString& strSource, const QString& strOid) {
    if (!m_project.IsOpen() || m_bBusy)
        return;
    m_host.PlayerBar().Close();
    const QString strCover = ProjectFolder::CoverFile(m_project.m_strProjectFolder);
    // Taken in as any sound is (made into an MP3 when it is none, checked, and written beside the
    // cover before it takes the cover's name): a failure keeps the old cover.
    Result set = Result::Fail(QFileInfo(strSource).fileName());
    if (!strSource.isEmpty()) {
        CBusy busy(m_bBusy);
        CProgressView view(window());
        const CUndoableChange change(m_host.UndoHistory());
        set = ImportOneSound(strSource, strCover, QFileInfo::exists(strCover), false, view,
                             ChosenEncoding());
    }
    m_host.ReloadProject();
    if (!set) {
        m_host.SetStatusText(
            QCoreApplication::translate("CLexmoraDlg", "The cover was not changed: %1")
                .arg(strSource.isEmpty() ? strOid + QStringLiteral(".mp3") : set.strError));
    }
}

void CSoundListPanel::OnAddOrUpdateSound() {
    if (!m_project.IsOpen())
        return;
    auto* pUpdate = FindControl<QPushButton>(this, LexmoraControl::Update);
    const QString strOid = m_pOidEdit->text();
    auto finish = [&] {
        m_pOidEdit->setText(QString()); // no undo step of its own: Ctrl+Z stays Undo
        pUpdate->setEnabled(false);
    };
    QString strTarget;
    const bool bUpdate = strOid.isEmpty();
    int nOid = 0;
    if (!bUpdate) {
        nOid = ParseLeadingInt(strOid);
        if (!ProjectFolder::IsSoundOid(nOid))
            return;
        m_pOidEdit->setText(ProjectFolder::OidDigits(nOid));
        strTarget = ProjectFolder::SoundFile(GroupFolder(), nOid);
    } else {
        const QList<int> rows = SelectedRows();
        if (rows.isEmpty()) {
            finish();
            return;
        }
        const SoundRow& row = m_project.m_lstSounds.Row(rows.front());
        strTarget = row.Path().isEmpty()
                        ? ProjectFolder::FindFile(GroupFolder(), row.Oid() + QStringLiteral(".mp3"))
                        : row.Path();
    }
    const QString strSource =
        Prompts().OpenFile(window(), SoundFileFilter(), m_project.m_strProjectFolder);
    if (strSource.isEmpty()) {
        if (bUpdate)
            finish();
        return;
    }
    // Add asks before it replaces a sound, once the new one is known; Update is for replacing.
    if (!bUpdate && Corvex::CheckFileExist(strTarget) &&
        !CSoundSources::ConfirmReplace(window(), QFileInfo(strTarget).fileName(), nOid,
                                       GroupFromIndex(m_project.m_nSoundGroup),
                                       QFileInfo(strSource).fileName())) {
        finish();
        return;
    }
    PutSound(strSource, strTarget, bUpdate);
    finish();
    if (!bUpdate)
        m_pOidEdit->setFocus();
}

void CSoundListPanel::PutSound(const QString& strSource, const QString& strTarget, bool bUpdate) {
    RunSoundJob(m_host, window(), [&](CProgressView& view) -> std::optional<Result> {
        const Result added =
            ImportOneSound(strSource, strTarget, bUpdate, true, view, ChosenEncoding());
        if (added)
            return added;
        return Result::Fail(QFileInfo(strTarget).fileName() + QStringLiteral(": ") +
                            added.strError);
    });
}

void CSoundListPanel::UpdateRowFrom(int nRow, const QString& strSource) {
    if (!m_project.IsOpen() || m_bBusy || nRow < 0 ||
        nRow >= static_cast<int>(m_project.m_lstSounds.Rows().size()))
        return;
    m_host.PlayerBar().Close();
    const SoundRow& row = m_project.m_lstSounds.Row(nRow);
    const int nOid = ParseLeadingInt(row.Oid());
    if (!ProjectFolder::IsSoundOid(nOid))
        return;
    const SoundGroup group = GroupFromIndex(m_project.m_nSoundGroup);
    const QString strTarget =
        row.Path().isEmpty() ? ProjectFolder::SoundFile(GroupFolder(), nOid) : row.Path();
    const bool bExists = Corvex::CheckFileExist(strTarget);
    if (bExists && !CSoundSources::ConfirmReplace(window(), QFileInfo(strTarget).fileName(), nOid,
                                                  group, QFileInfo(strSource).fileName()))
        return;
    PutSound(strSource, strTarget, bExists);
}

void CSoundListPanel::OnDeleteSounds() {
    m_host.PlayerBar().Close();
    if (Prompts().AskYesNo(window(),
                           LexmoraText("Text[23]", "Make sure to delete the selected sounds?"),
                           LexmoraMessageTitle()) != IUserPrompts::Answer::Yes)
        return;
    const QList<int> selected = SelectedRows();
    m_pSoundView->clearSelection();
    QList<SoundDeletion> deletions;
    {
        // The deleted sounds go to the trash: Undo brings them back.
        const CUndoableChange change(m_host.UndoHistory());
        deletions = m_project.DeleteSounds(selected);
    }
    for (const SoundDeletion& deletion : deletions) {
        m_host.SetStatusText(deletion.strPath +
                             (deletion.bDeleted
                                  ? LexmoraText("Text[24]", "Delete the sounds successfully!")
                                  : LexmoraText("Text[25]", "Delete the sounds failed!")));
    }
}

void CSoundListPanel::OnConvert() {
    m_host.UpdateDataFromControls();
    // Every selected row counts, also one without a sound in this group.
    QList<ConvertItem> items;
    for (int nRow : SelectedRows()) {
        const SoundRow& row = m_project.m_lstSounds.Row(nRow);
        items.append({row.Oid(), row.Path()});
    }
    m_host.PlayerBar().Close();
    SoundResults results;
    RunSoundJob(m_host, window(), [&](CProgressView& view) -> std::optional<Result> {
        results = ConvertSounds(items, m_cbBitRate->currentText().chopped(5),
                                m_cbSampleRate->currentText().chopped(4), m_bAdjustVolume,
                                m_nVolumeLevel, view);
        if (results.failures.isEmpty())
            return Result::Ok();
        return Result::Fail(SoundFailureText(
            results, results.nDone + static_cast<int>(results.failures.size()), kStatusNames));
    });
    if (!results.failures.isEmpty())
        ShowFailureList(window(), LexmoraText("Button[22]", "Convert"), FailureLines(results),
                        results.nDone + static_cast<int>(results.failures.size()));
}

void CSoundListPanel::OnRecord() {
    if (!m_project.IsOpen())
        return;
    m_host.PlayerBar().Close();
    bool bRecorded = false;
    {
        // Busy meanwhile: the panel is modal, and its questions are windows of their own. The
        // takes of one visit of the panel are one change for Undo.
        CBusy busy(m_bBusy);
        const CUndoableChange change(m_host.UndoHistory());
        CRecordPanel panel(GroupFromIndex(m_project.m_nSoundGroup), m_project.m_strProjectFolder,
                           window());
        panel.exec();
        bRecorded = panel.Recorder().m_bRecorded;
    }
    if (bRecorded)
        m_host.ReloadProject();
}
