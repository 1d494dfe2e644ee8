/*
 * Runs the three loudness commands of the sound list: showing the book's loudness, evening it and
 * trimming silence. Each starts only with an open project and no long operation running, and
 * closes the player before it works on the sounds. The two that change files first take over the
 * controls' values, collect their sounds as items, ask the user and then work inside RunSoundJob,
 * whose callback hands back a Result. Figures needed afterwards are written to variables outside
 * that callback, because the reports are shown only once the job is over.
 */
#include "authoring/app/LoudnessCommands.h"

#include "authoring/app/Busy.h"
#include "authoring/app/EvenLoudnessDlg.h"
#include "authoring/app/FailureListDlg.h"
#include "authoring/app/LexmoraHost.h"
#include "authoring/app/LoudnessDlg.h"
#include "authoring/app/PlayerBar.h"
#include "authoring/app/ProgressView.h"
#include "authoring/app/SoundJob.h"
#include "authoring/app/SoundListPanel.h"
#include "authoring/project/LoudnessEvening.h"
#include "authoring/project/Project.h"
#include "shared/LexmoraText.h"
#include "shared/ui/UserPrompts.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>
#include <QTableView>

#include <algorithm>

namespace {

// The sounds the status line names after a failed run; the progress window names more.
constexpr int kStatusNames = 5;

} // namespace

// The panel is the parent, so this object and its actions end with it; the host is held by
// reference and has to live at least as long.
CLoudnessCommands::CLoudnessCommands(ILexmoraHost& host, CSoundListPanel& panel)
    : QObject(&panel), m_host(host), m_panel(panel) {
    m_pLoudness = new QAction(this);
    m_pLoudness->setObjectName(QStringLiteral("LoudnessAction"));
    connect(m_pLoudness, &QAction::triggered, this, &CLoudnessCommands::OnLoudness);
    m_pEven = new QAction(this);
    m_pEven->setObjectName(QStringLiteral("EvenLoudnessAction"));
    connect(m_pEven, &QAction::triggered, this, &CLoudnessCommands::OnEvenLoudness);
    m_pTrim = new QAction(this);
    m_pTrim->setObjectName(QStringLiteral("TrimSilenceAction"));
    connect(m_pTrim, &QAction::triggered, this, &CLoudnessCommands::OnTrimSilence);
    ApplyTexts();
}

void CLoudnessCommands::AddTo(QMenu* pMenu, QAction* pAfter) {
    const QList<QAction*> actions = pMenu->actions();
    const qsizetype nAfter = actions.indexOf(pAfter);
    // value() gives nullptr past the end, and a null pBefore appends. With five entries, pAfter at
    // 2 inserts before entry 3, while pAfter at 4, or one that is not in the menu, puts the
    // commands at the end.
    QAction* pBefore = nAfter >= 0 ? actions.value(nAfter + 1) : nullptr;
    pMenu->insertSeparator(pBefore);
    pMenu->insertActions(pBefore, {m_pLoudness, m_pEven, m_pTrim});
}

void CLoudnessCommands::ApplyTexts() {
    m_pLoudness->setText(tr("Loudness..."));
    m_pEven->setText(tr("Even Loudness..."));
    m_pTrim->setText(tr("Trim Silence"));
}

bool CLoudnessCommands::CanStart() const {
    return m_host.Project().IsOpen() && !m_host.BusyMark();
}

// An empty list means that nothing usable is selected: both callers then work on the whole book,
// also when the selected rows have no sound in the current group.
QList<LoudnessItem> CLoudnessCommands::SelectedSounds() const {
    const CProject& project = m_host.Project();
    QList<int> rows;
    for (const QModelIndex& index : m_panel.SoundList()->selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    QList<LoudnessItem> items;
    for (const int nRow : rows) {
        if (nRow >= project.m_lstSounds.Count())
            continue;
        const SoundRow& row = project.m_lstSounds.Row(nRow);
        // A row listed for the other group has no sound here.
        if (row.Path().isEmpty())
            continue;
        LoudnessItem item;
        item.nOid = row.Oid().toInt();
        item.group = GroupFromIndex(project.m_nSoundGroup);
        item.strPath = row.Path();
        item.strName = row.Path().mid(project.m_strProjectFolder.size());
        items.append(item);
    }
    return items;
}

void CLoudnessCommands::OnLoudness() {
    if (!CanStart())
        return;
    // Stays marked for the life of the dialog, whose event loop would otherwise let a second
    // command start.
    CBusy busy(m_host.BusyMark());
    m_host.PlayerBar().Close();
    CLoudnessDlg dialog(BookSounds(m_host.Project()), ConfiguredLoudnessLimits(), m_panel.window());
    connect(&dialog, &CLoudnessDlg::SoundChosen, this, &CLoudnessCommands::OnSoundChosen);
    Prompts().RunDialog(dialog);
}

void CLoudnessCommands::OnSoundChosen(const LoudnessItem& item) {
    if (item.nOid <= 0) {
        m_host.SetStatusText(tr("The cover is no row of the list: Play beside Cover plays it."));
        return;
    }
    CProject& project = m_host.Project();
    // A sound of the other group shows once the list shows its group.
    if (GroupFromIndex(project.m_nSoundGroup) != item.group) {
        if (item.group == SoundGroup::B)
            m_panel.OnGroupB();
        else
            m_panel.OnGroupA();
    }
    // Comes after the switch, because the sound's row has no path in the list while the other
    // group is shown.
    m_host.SelectProblemSound(item.strName, item.nOid);
}

void CLoudnessCommands::OnEvenLoudness() {
    if (!CanStart())
        return;
    m_host.UpdateDataFromControls();
    m_host.PlayerBar().Close();
    const QList<LoudnessItem> selected = SelectedSounds();
    const QList<LoudnessItem> book = BookSounds(m_host.Project());
    if (book.isEmpty()) {
        m_host.SetStatusText(tr("The book has no sounds to even."));
        return;
    }
    CEvenLoudnessDlg dialog(static_cast<int>(selected.size()), static_cast<int>(book.size()),
                            m_panel.window());
    if (Prompts().RunDialog(dialog) != QDialog::Accepted)
        return;
    EvenRequest request;
    // The choice of the selection counts only if it holds sounds; with none selected the whole
    // book is evened.
    request.items = dialog.m_bSelectedOnly && !selected.isEmpty() ? selected : book;
    // With the median chosen no target is set here, and the report below shows the one that
    // EvenLoudness used. A typed value is held within the dialog's limits.
    if (!dialog.m_bMedian)
        request.target = std::clamp(dialog.m_dTarget, CEvenLoudnessDlg::kLowestTarget,
                                    CEvenLoudnessDlg::kHighestTarget);
    request.bookSounds = book;
    request.dMaxTruePeak = ConfiguredLoudnessLimits().dMaxTruePeak;
    const int nCount = static_cast<int>(request.items.size());
    EvenReport report;
    const std::optional<Result> result =
        RunSoundJob(m_host, m_panel.window(), [&](CProgressView& view) -> std::optional<Result> {
            // Stops between sounds: each one already done stays evened.
            view.OfferCancel();
            // Holds a reference to the progress view, so it may be called only while the job runs.
            request.cancelled = [&view] { return view.Cancelled(); };
            report = EvenLoudness(request, view);
            if (report.results.failures.isEmpty())
                return Result::Ok();
            // Names only a few sounds, as this text is meant for the status line; the message
            // below is not given that limit.
            return Result::Fail(SoundFailureText(report.results, nCount, kStatusNames));
        });
    // The callback returns a Result on both paths, so an empty one comes from RunSoundJob itself,
    // and then no report is shown.
    if (!result)
        return;
    int nGain = 0;
    int nEncoded = 0;
    int nUnchanged = 0;
    int nLimited = 0;
    // Each comparison adds 0 or 1. The peak limit is counted beside the ways, not instead of them:
    // a sound encoded again and held back adds to both nEncoded and nLimited, so the lines of the
    // report may add up to more than nCount. A failed sound is left out of nLimited.
    for (const EvenedSound& sound : report.sounds) {
        nGain += sound.way == EvenWay::GlobalGain;
        nEncoded += sound.way == EvenWay::Reencoded;
        nUnchanged += sound.way == EvenWay::Unchanged;
        nLimited += sound.bLimited && sound.way != EvenWay::Failed;
    }
    const int nFailed = static_cast<int>(report.results.failures.size());
    // One figure a line: no plural to get wrong in any language.
    QString strReport = tr("Target: %1, the true peak at most %2\nSounds: %3\nBy the frames' "
                           "global gain, not encoded again: %4\nEncoded again: %5\nLeft as they "
                           "were (close enough, or silence): %6\nHeld back by the true peak "
                           "limit: %7\nFailed: %8")
                            .arg(LufsText(report.dTarget))
                            .arg(DbtpText(request.dMaxTruePeak))
                            .arg(nCount)
                            .arg(nGain)
                            .arg(nEncoded)
                            .arg(nUnchanged)
                            .arg(nLimited)
                            .arg(nFailed);
    if (nFailed > 0)
        strReport += u'\n' + SoundFailureText(report.results, nCount);
    Prompts().ShowMessage(m_panel.window(), strReport, tr("Even Loudness"));
    if (nFailed > 0)
        ShowFailureList(m_panel.window(), tr("Even Loudness"), FailureLines(report.results),
                        nCount);
}

void CLoudnessCommands::OnTrimSilence() {
    if (!CanStart())
        return;
    m_host.UpdateDataFromControls();
    m_host.PlayerBar().Close();
    TrimRequest request = ConfiguredTrim();
    const QList<LoudnessItem> selected = SelectedSounds();
    // No dialog offers the choice here: a selection is trimmed alone, and without one the whole
    // book is taken.
    request.items = selected.isEmpty() ? BookSounds(m_host.Project()) : selected;
    const int nCount = static_cast<int>(request.items.size());
    if (nCount == 0) {
        m_host.SetStatusText(tr("The book has no sounds to trim."));
        return;
    }
    const QString strWhich =
        selected.isEmpty() ? tr("all %1 sounds of the book (both groups and the cover)").arg(nCount)
        : nCount == 1      ? tr("the selected sound")
                           : tr("the %1 selected sounds").arg(nCount);
    // Anything but Yes ends the command before a file is touched.
    if (Prompts().AskYesNo(m_panel.window(),
                           tr("Take the silence off the start and the end of %1? %2 s of it are "
                              "kept at each end; a trimmed sound is encoded again.")
                               .arg(strWhich)
                               .arg(request.dMargin, 0, 'f', 1),
                           tr("Trim Silence")) != IUserPrompts::Answer::Yes)
        return;
    int nTrimmed = 0;
    SoundResults results;
    const std::optional<Result> result =
        RunSoundJob(m_host, m_panel.window(), [&](CProgressView& view) -> std::optional<Result> {
            view.OfferCancel();
            request.cancelled = [&view] { return view.Cancelled(); };
            const TrimReport report = TrimSilence(request, view);
            // Counted before the failures are looked at, since both outcomes report it: 9 trimmed
            // of 12 with one failure gives "9 of 12 trimmed" and then the failed sound.
            nTrimmed = static_cast<int>(
                std::count_if(report.sounds.begin(), report.sounds.end(),
                              [](const TrimmedSound& sound) { return sound.bTrimmed; }));
            results = report.results;
            if (report.results.failures.isEmpty())
                return Result::Ok();
            return Result::Fail(tr("Trim Silence: %1 of %2 trimmed. %3")
                                    .arg(nTrimmed)
                                    .arg(nCount)
                                    .arg(SoundFailureText(report.results, nCount, kStatusNames)));
        });
    // Does not depend on result, so the failures are listed even when the job's Result is a
    // failure or empty; the success text below needs a good Result.
    if (!results.failures.isEmpty())
        ShowFailureList(m_panel.window(), tr("Trim Silence"), FailureLines(results), nCount);
    // After the list is read again, whose count would take the status line otherwise.
    if (result && *result)
        m_host.SetStatusText(
            nTrimmed == nCount
                ? tr("Trim Silence: all %1 trimmed.").arg(nCount)
                : tr("Trim Silence: %1 of %2 trimmed, the others left as they were (too little "
                     "silence at their ends, or nothing but silence).")
                      .arg(nTrimmed)
                      .arg(nCount));
}
