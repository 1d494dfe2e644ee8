/*
 * Watches the drag events of a window and of its drop-taking controls, shows a frame while a
 * single book is dragged over them, and hands a dropped book to the host. The event filter passes
 * each enter, move and drop to Offer, which asks whether the host is busy, checks the data and
 * settles the drop action. The book is opened by a queued call, so the drop event finishes first.
 * Controls added after construction are not watched.
 */
#include "installer/ui/BookDropTarget.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMimeData>
#include <QUrl>
#include <QVBoxLayout>

CBookDropTarget::CBookDropTarget(QWidget* pWindow, BookDropHost host)
    : QObject(pWindow), m_pWindow(pWindow), m_host(std::move(host)) {
    // A frame in the highlight colour round the window, the window tinted with it, and the hint
    // in the middle on a plate of its own, readable over the controls.
    m_pIndicator = new QFrame(pWindow);
    // The style sheet below selects the frame and the hint by these object names, so a rename has
    // to be made in both places.
    m_pIndicator->setObjectName(QStringLiteral("bookDropIndicator"));
    // Drags and clicks go on to the controls beneath, so that the window keeps hearing of them.
    m_pIndicator->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pHint = new QLabel(m_pIndicator);
    m_pHint->setObjectName(QStringLiteral("bookDropHint"));
    m_pHint->setAlignment(Qt::AlignCenter);
    auto* pLayout = new QVBoxLayout(m_pIndicator);
    pLayout->addWidget(m_pHint, 0, Qt::AlignCenter);
    const QPalette palette = pWindow->palette();
    QColor tint = palette.color(QPalette::Highlight);
    tint.setAlpha(48);
    m_pIndicator->setStyleSheet(
        QStringLiteral("#bookDropIndicator { border: 3px solid %1; background-color: %2; }"
                       "#bookDropHint { background-color: %1; color: %3; border-radius: 6px;"
                       " padding: 12px 20px; font-weight: bold; font-size: 15px; }")
            .arg(palette.color(QPalette::Highlight).name(), tint.name(QColor::HexArgb),
                 palette.color(QPalette::HighlightedText).name()));
    m_pIndicator->hide();

    pWindow->setAcceptDrops(true);
    pWindow->installEventFilter(this);
    // A control that accepts drops receives the drag events itself, so filtering the window alone
    // would miss a book held over a line edit.
    for (QWidget* pChild : pWindow->findChildren<QWidget*>()) {
        if (pChild->acceptDrops())
            pChild->installEventFilter(this);
    }
}

QString CBookDropTarget::DraggedBook(const QMimeData* pData) {
    if (!pData || !pData->hasUrls())
        return QString();
    const QList<QUrl> urls = pData->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile())
        return QString();
    const QString strPath = urls.front().toLocalFile();
    if (!strPath.endsWith(QLatin1String(".dcb"), Qt::CaseInsensitive) || QFileInfo(strPath).isDir())
        return QString();
    return strPath;
}

QString CBookDropTarget::Offer(QDropEvent* pEvent) const {
    if (m_host.busy && m_host.busy())
        return QString();
    const QString strBook = DraggedBook(pEvent->mimeData());
    if (strBook.isEmpty())
        return QString();
    // The book is only read: a move would let the file manager delete it after the drop.
    Qt::DropAction action = pEvent->proposedAction();
    // A file manager may propose a move while also allowing a copy; the copy is taken then. If
    // neither copy nor link is possible, the drag is refused.
    if (action != Qt::CopyAction && action != Qt::LinkAction) {
        if (pEvent->possibleActions() & Qt::CopyAction)
            action = Qt::CopyAction;
        else if (pEvent->possibleActions() & Qt::LinkAction)
            action = Qt::LinkAction;
        else
            return QString();
    }
    if (action == pEvent->proposedAction()) {
        pEvent->acceptProposedAction();
    } else {
        // The action is set before accepting, since accept() alone would leave the proposed action
        // in force.
        pEvent->setDropAction(action);
        pEvent->accept();
    }
    return strBook;
}

void CBookDropTarget::ShowIndicator(bool bShow) {
    // Text, size and stacking order are renewed only when the frame appears, not on each drag
    // move, so it fits a window resized since the last drag.
    if (bShow && !m_pIndicator->isVisible()) {
        m_pHint->setText(tr("Drop here to open the book"));
        m_pIndicator->setGeometry(m_pWindow->rect());
        m_pIndicator->raise();
    }
    m_pIndicator->setVisible(bShow);
}

bool CBookDropTarget::eventFilter(QObject* pWatched, QEvent* pEvent) {
    // A control that takes drops of its own keeps every drag but a book's.
    const bool bWindow = pWatched == m_pWindow;
    switch (pEvent->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // Drag enter and drag move events derive from QDropEvent, so one cast serves both.
        auto* pDrag = static_cast<QDropEvent*>(pEvent);
        const bool bBook = !Offer(pDrag).isEmpty();
        ShowIndicator(bBook);
        if (!bBook && bWindow)
            pDrag->ignore();
        // True ends the handling here. For a control with a drag that is no book it is false, so
        // the control still sees its own text drags.
        return bBook || bWindow;
    }
    case QEvent::DragLeave:
        ShowIndicator(false);
        return false;
    case QEvent::Drop: {
        auto* pDrop = static_cast<QDropEvent*>(pEvent);
        ShowIndicator(false);
        // The offer is made afresh for the drop, because the window may have become busy since the
        // last drag move.
        const QString strBook = Offer(pDrop);
        if (strBook.isEmpty()) {
            if (bWindow)
                pDrop->ignore();
            return bWindow;
        }
        // The path is captured by value because the drag's data may be gone when the call runs.
        // With this object as context, Qt discards the call if the object is destroyed first.
        QMetaObject::invokeMethod(
            this,
            [this, strBook] {
                // Busy is asked once more, since work may have started between the drop and this
                // queued call.
                if (!(m_host.busy && m_host.busy()))
                    m_host.open(strBook);
            },
            Qt::QueuedConnection);
        return true;
    }
    default:
        return false;
    }
}
