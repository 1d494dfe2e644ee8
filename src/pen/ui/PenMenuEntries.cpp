/*
 * Adds two entries to a window's menu and runs what they open, asking the window through the
 * PenMenuHost callbacks at each click so that language and chosen pen are current. The constructor
 * creates the actions without text and ApplyTexts labels them, so it can run again after a
 * language change. busy and pensChanged may be empty; language and chosenPen are called unchecked
 * and must be set.
 */
#include "pen/ui/PenMenuEntries.h"

#include "pen/ui/PenBooksDlg.h"
#include "shared/ui/UserPrompts.h"

#include <QAction>
#include <QMenu>

CPenMenuEntries::CPenMenuEntries(QMenu* pMenu, QWidget* pWindow, PenMenuHost host)
    : QObject(pMenu), m_pWindow(pWindow), m_host(std::move(host)) {
    pMenu->addSeparator();
    m_pBooks = pMenu->addAction(QString());
    m_pBooks->setObjectName(QStringLiteral("BooksOnThePen"));
    connect(m_pBooks, &QAction::triggered, this, &CPenMenuEntries::OpenBooksOnThePen);
    m_pUseFolder = pMenu->addAction(QString());
    m_pUseFolder->setObjectName(QStringLiteral("UseFolderAsPen"));
    connect(m_pUseFolder, &QAction::triggered, this, &CPenMenuEntries::UseFolderAsPen);
    ApplyTexts();
}

void CPenMenuEntries::ApplyTexts() {
    m_pBooks->setText(CPenBooksDlg::tr("Books on the Pen..."));
    m_pUseFolder->setText(CPenBooksDlg::tr("Use a Folder as Pen..."));
}

void CPenMenuEntries::OpenBooksOnThePen() {
    if (m_host.busy && m_host.busy())
        return;
    CPenBooksDlg dialog(m_host.language(), m_host.chosenPen(), m_pWindow);
    Prompts().RunDialog(dialog);
    // Books that came or went, and pens chosen by hand, change the window's pen list and the
    // title numbers it proposes.
    if (m_host.pensChanged)
        m_host.pensChanged();
}

void CPenMenuEntries::UseFolderAsPen() {
    if (m_host.busy && m_host.busy())
        return;
    // An empty root means the user cancelled or the folder was refused, so nothing is reported
    // then.
    if (!ChooseFolderAsPen(m_pWindow).isEmpty() && m_host.pensChanged)
        m_host.pensChanged();
}
