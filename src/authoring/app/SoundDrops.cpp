/*
 * Lets the user drag local audio files or a folder onto the sound list or the cover button. The
 * event filter looks at the data once as the drag enters and keeps the result in m_dragged. Each
 * move, and the drop itself, turns that and the pointer's position into a plan, which the hint
 * label shows. After the drop the plan is carried out from the event loop through the panel and
 * its sources.
 */
#include "authoring/app/SoundDrops.h"

#include "authoring/app/SoundListPanel.h"
#include "authoring/app/SoundSources.h"
#include "authoring/project/AudioFileNames.h"
#include "authoring/project/Project.h"
#include "authoring/project/TextHelpers.h"
#include "shared/IniFile.h"

#include <QDir>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QTableView>
#include <QTimer>
#include <QUrl>

// The list is watched at its viewport, where an item view receives its drag events; their
// positions can therefore go to indexAt and visualRect unchanged.
CSoundDrops::CSoundDrops(CSoundListPanel& panel, QTableView* pList, QWidget* pCoverButton)
    : QObject(&panel), m_panel(panel), m_pList(pList), m_pCover(pCoverButton) {
    m_pList->viewport()->setAcceptDrops(true);
    m_pList->viewport()->installEventFilter(this);
    m_pCover->setAcceptDrops(true);
    m_pCover->installEventFilter(this);
}

// All or nothing: bUsable is set only after every URL has passed. Two audio files dragged together
// with one of another kind give an empty result, as does a path that no longer exists, being
// neither folder nor file.
CSoundDrops::Dragged CSoundDrops::Look(const QMimeData* pData) {
    Dragged dragged;
    if (!pData || !pData->hasUrls())
        return dragged;
    for (const QUrl& url : pData->urls()) {
        // Only what lies on this computer; a link is followed, as the file dialog follows it.
        if (!url.isLocalFile())
            return {};
        const QFileInfo info(url.toLocalFile());
        if (info.isDir())
            dragged.folders.append(info.absoluteFilePath());
        else if (info.isFile() && IsAudioFileName(info.fileName()))
            dragged.files.append(info.absoluteFilePath());
        else
            return {};
    }
    dragged.bUsable = true;
    return dragged;
}

// Changes nothing, so it can run on every move. A plan left as constructed means the drop is
// refused.
CSoundDrops::DropPlan CSoundDrops::Plan(const Dragged& dragged, const QWidget* pTarget,
                                        QPoint pos) const {
    DropPlan plan;
    const CProject& project = m_panel.Project();
    if (!dragged.bUsable || !project.IsOpen())
        return plan;
    const QStringList& files = dragged.files;
    const QStringList& folders = dragged.folders;
    const SoundGroup group = GroupFromIndex(project.m_nSoundGroup);
    // The button takes exactly one file, which Look has already held to an audio file name.
    if (pTarget == m_pCover) {
        if (files.size() == 1 && folders.isEmpty()) {
            plan = {DropKind::Cover, files, -1,
                    tr("Set %1 as the cover").arg(QFileInfo(files.front()).fileName())};
        }
        return plan;
    }
    // A single folder is taken anywhere over the list, even over a row.
    if (folders.size() == 1 && files.isEmpty()) {
        plan = {DropKind::Folder, folders, -1,
                tr("Batch Add the folder %1").arg(QDir::toNativeSeparators(folders.front()))};
        return plan;
    }
    // Several folders, or folders mixed with files, are refused.
    if (!folders.isEmpty() || files.isEmpty())
        return plan;
    const QModelIndex index = m_pList->indexAt(pos);
    // Only a single file over a row targets that row; several files, or one below the last row,
    // fall through to the batch. For OID 42 the padding gives the name 00042.mp3.
    if (files.size() == 1 && index.isValid()) {
        const int nOid = ParseLeadingInt(project.m_lstSounds.Row(index.row()).Oid());
        plan = {DropKind::Row, files, index.row(),
                tr("Put %1 in as the sound of %2")
                    .arg(QFileInfo(files.front()).fileName(),
                         CSoundSources::SoundNaming(
                             QStringLiteral("%1.mp3").arg(nOid, 5, 10, QChar(u'0')), nOid, group))};
        return plan;
    }
    plan = {DropKind::Files, files, -1,
            tr("Batch Add, OIDs from the files' names (files: %1)").arg(files.size())};
    return plan;
}

// Returning true for the drag events keeps the widgets' own drag handling from running after this
// one.
bool CSoundDrops::eventFilter(QObject* pWatched, QEvent* pEvent) {
    auto* pTarget = qobject_cast<QWidget*>(pWatched);
    switch (pEvent->type()) {
    // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* pDrag = static_cast<QDragMoveEvent*>(pEvent);
        // The files are looked at as the drag enters; a move only finds the row under it.
        if (pEvent->type() == QEvent::DragEnter)
            m_dragged = Look(pDrag->mimeData());
        const DropPlan plan = Plan(m_dragged, pTarget, pDrag->position().toPoint());
        if (plan.kind == DropKind::None || m_panel.IsBusy()) {
            HideHint();
            pDrag->ignore();
            return true;
        }
        // Copied, never moved: the file manager must not take the user's file away.
        pDrag->setDropAction(Qt::CopyAction);
        pDrag->accept();
        ShowHint(plan, pTarget);
        return true;
    }
    case QEvent::DragLeave:
        HideHint();
        m_dragged = {};
        return true;
    case QEvent::Drop: {
        auto* pDrop = static_cast<QDropEvent*>(pEvent);
        HideHint();
        // Planned afresh from where the drop happened, and before m_dragged is cleared, since the
        // plan is made from it. No leave event follows a drop, so hint and data are cleared here
        // as well.
        const DropPlan plan = Plan(m_dragged, pTarget, pDrop->position().toPoint());
        m_dragged = {};
        if (plan.kind == DropKind::None || m_panel.IsBusy()) {
            pDrop->ignore();
            return true;
        }
        pDrop->setDropAction(Qt::CopyAction);
        pDrop->accept();
        // Done once the drop has ended, so that the file manager is not kept waiting while the
        // questions are asked and the sounds go in.
        QTimer::singleShot(0, this, [this, plan] { Carry(plan); });
        return true;
    }
    default:
        return QObject::eventFilter(pWatched, pEvent);
    }
}

// The label is a child of the window, not of the target, so that it may reach beyond a low row or
// a narrow button. It is made once and then reused.
void CSoundDrops::ShowHint(const DropPlan& plan, QWidget* pTarget) {
    QWidget* pWindow = m_panel.window();
    if (!m_pHint) {
        m_pHint = new QLabel(pWindow);
        m_pHint->setObjectName(QStringLiteral("DropHint"));
        // The label lies right under the pointer; without this it could itself be found as the
        // widget under the drag, and the real target would lose it.
        m_pHint->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_pHint->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        m_pHint->setWordWrap(true);
        m_pHint->setStyleSheet(QStringLiteral(
            "QLabel { border: 2px solid palette(highlight); background: rgba(48, 140, 198, 40);"
            " color: palette(text); padding: 2px; }"));
    }
    // The frame around where the drop lands: the row, the whole list, or the button.
    QRect area = pTarget->rect();
    if (plan.kind == DropKind::Row) {
        // Column 0 supplies only the row's top and height; the width is the target's, whatever the
        // columns measure.
        const QRect row = m_pList->visualRect(m_pList->model()->index(plan.nRow, 0));
        area = QRect(0, row.top(), pTarget->width(), row.height());
    }
    const QPoint topLeft = pTarget->mapTo(pWindow, area.topLeft());
    m_pHint->setText(plan.strHint);
    m_pHint->setToolTip(plan.strHint);
    const int nTextHeight = m_pHint->fontMetrics().height() + 8;
    // A row's frame holds the row; the line then goes just below it.
    const int nHeight = std::max(area.height(), nTextHeight);
    // Wide enough for the text, but cut at the window's right edge: at x 500 in a window 800 wide,
    // a text of 400 asks for 412 and gets 300. The tool tip holds the full text.
    const int nWidth =
        std::max(area.width(), m_pHint->fontMetrics().horizontalAdvance(plan.strHint) + 12);
    m_pHint->setGeometry(
        QRect(topLeft, QSize(std::min(nWidth, pWindow->width() - topLeft.x()), nHeight)));
    m_pHint->show();
    m_pHint->raise();
}

void CSoundDrops::HideHint() {
    if (m_pHint)
        m_pHint->hide();
}

// Runs after the drop event has returned, so the panel may have become busy or the project closed
// since the plan was made; both are checked again.
void CSoundDrops::Carry(const DropPlan& plan) {
    if (m_panel.IsBusy() || !m_panel.Project().IsOpen())
        return;
    switch (plan.kind) {
    case DropKind::Cover:
        m_panel.SetCoverFrom(plan.paths.front());
        break;
    case DropKind::Folder:
        m_panel.Sources().AddFolder(plan.paths.front());
        break;
    case DropKind::Files:
        m_panel.Sources().AddFiles(plan.paths);
        break;
    case DropKind::Row:
        m_panel.UpdateRowFrom(plan.nRow, plan.paths.front());
        break;
    case DropKind::None:
        break;
    }
}
