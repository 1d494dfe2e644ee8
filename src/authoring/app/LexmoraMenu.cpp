#include "authoring/app/LexmoraMenu.h"

#include "authoring/app/UndoHistory.h"
#include "shared/LexmoraText.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeySequence>
#include <QMenu>

namespace {

// Presses the button when it can be used now, as a click on it would.
void Press(QWidget* pButton) {
    if (auto* pPress = qobject_cast<QAbstractButton*>(pButton);
        pPress && pPress->isEnabled() && pPress->isVisible())
        pPress->click();
}

bool Usable(const std::function<QWidget*()>& button) {
    const QWidget* pButton = button();
    return pButton && pButton->isEnabled();
}

} // namespace

CLexmoraMenu::CLexmoraMenu(QMenu* pMenu, QWidget* pWindow, QWidget* pList, const CUndoHistory& undo,
                           Commands commands)
    : m_undo(undo), m_commands(std::move(commands)) {
    QAction* pFirst = pMenu->actions().value(0);
    m_pNew = Add(pMenu, pWindow, QKeySequence::New, m_commands.newProject);
    m_pOpen = Add(pMenu, pWindow, QKeySequence::Open, m_commands.openProject);
    m_pSave = Add(pMenu, pWindow, QKeySequence::Save, m_commands.saveProject);
    m_pEdit = new QMenu(pMenu);
    m_pEdit->setObjectName(QStringLiteral("EditMenu"));
    m_pUndo = Add(pMenu, pWindow, QKeySequence::Undo, m_commands.undo);
    m_pUndo->setObjectName(QStringLiteral("UndoAction"));
    m_pDelete =
        Add(pMenu, pList, QKeySequence::Delete, [this] { Press(m_commands.deleteButton()); });
    m_pPlay =
        Add(pMenu, pList, QKeySequence(Qt::Key_Space), [this] { Press(m_commands.playButton()); });
    m_pRefresh =
        Add(pMenu, pWindow, QKeySequence::Refresh, [this] { Press(m_commands.refreshButton()); });
    m_pBuild = Add(pMenu, pWindow, QKeySequence(Qt::CTRL | Qt::Key_B),
                   [this] { Press(m_commands.buildButton()); });
    m_pInstall = Add(pMenu, pWindow, QKeySequence(Qt::CTRL | Qt::Key_I),
                     [this] { Press(m_commands.installButton()); });
    // New, Open, Save; Edit; Play, Refresh; Build, Install; then what the menu had.
    m_pEdit->addActions({m_pUndo, m_pDelete});
    pMenu->insertActions(pFirst, {m_pNew, m_pOpen, m_pSave});
    pMenu->insertSeparator(pFirst);
    pMenu->insertMenu(pFirst, m_pEdit);
    pMenu->insertActions(pFirst, {m_pPlay, m_pRefresh});
    pMenu->insertSeparator(pFirst);
    pMenu->insertActions(pFirst, {m_pBuild, m_pInstall});
    pMenu->insertSeparator(pFirst);
    // The menu shows which entries can be used now; the shortcuts are always there, and do
    // nothing where their button could not be used.
    for (QMenu* pShown : {pMenu, m_pEdit}) {
        QObject::connect(pShown, &QMenu::aboutToShow, pShown, [this] { UpdateStates(); });
        QObject::connect(pShown, &QMenu::aboutToHide, pShown, [this] { EnableAll(); });
    }
}

QAction* CLexmoraMenu::Add(QMenu* pMenu, QWidget* pOwner, const QKeySequence& keys,
                           const std::function<void()>& run) {
    auto* pAction = new QAction(pMenu);
    pAction->setShortcut(keys);
    // The shortcut works where its owner has the focus: the sound list for Space and Delete (a
    // space typed in a box stays a space), the whole window for the others.
    pAction->setShortcutContext(pOwner->isWindow() ? Qt::WindowShortcut : Qt::WidgetShortcut);
    pOwner->addAction(pAction);
    QObject::connect(pAction, &QAction::triggered, pAction, [this, run] {
        if (!m_commands.isBusy())
            run();
    });
    return pAction;
}

void CLexmoraMenu::ApplyTexts() {
    m_pNew->setText(LexmoraText("Button[6]", "New Project..."));
    m_pOpen->setText(LexmoraText("Button[7]", "Open Project..."));
    m_pSave->setText(LexmoraText("Button[8]", "Save Project"));
    m_pEdit->setTitle(tr("&Edit"));
    m_pUndo->setText(tr("&Undo"));
    m_pDelete->setText(LexmoraText("Button[21]", "Delete"));
    m_pPlay->setText(LexmoraText("Button[19]", "Play"));
    m_pRefresh->setText(LexmoraText("Button[20]", "Refresh"));
    m_pBuild->setText(LexmoraText("Button[26]", "&Build"));
    m_pInstall->setText(LexmoraText("Button[29]", "&Install"));
}

void CLexmoraMenu::EnableAll() {
    for (QAction* pAction :
         {m_pNew, m_pOpen, m_pSave, m_pUndo, m_pDelete, m_pPlay, m_pRefresh, m_pBuild, m_pInstall})
        pAction->setEnabled(true);
}

void CLexmoraMenu::UpdateStates() {
    const bool bOpen = m_commands.isProjectOpen();
    m_pSave->setEnabled(bOpen);
    m_pUndo->setEnabled(bOpen && m_undo.CanUndo());
    m_pDelete->setEnabled(Usable(m_commands.deleteButton));
    m_pPlay->setEnabled(Usable(m_commands.playButton));
    m_pRefresh->setEnabled(Usable(m_commands.refreshButton));
    m_pBuild->setEnabled(Usable(m_commands.buildButton));
    m_pInstall->setEnabled(Usable(m_commands.installButton));
}
