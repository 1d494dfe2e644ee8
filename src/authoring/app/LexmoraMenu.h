#pragma once

#include <QCoreApplication>

#include <functional>

class CUndoHistory;
class QAction;
class QMenu;
class QWidget;

// The main window's commands in its menu, with the shortcuts desktop programs use: New, Open and
// Save Project (Ctrl+N, Ctrl+O, Ctrl+S), Edit with Undo (Ctrl+Z) and Delete (Delete), Play
// (Space) and Refresh (F5), Build (Ctrl+B) and Install (Ctrl+I). Each entry does what its link or
// button does, and only when that could be used; Space and Delete work in the sound list, the
// others anywhere in the window.
class CLexmoraMenu {
    Q_DECLARE_TR_FUNCTIONS(CLexmoraMenu)
public:
    struct Commands {
        std::function<void()> newProject;
        std::function<void()> openProject;
        std::function<void()> saveProject;
        std::function<void()> undo;
        // The buttons the entries press (a button that cannot be used now is not pressed).
        std::function<QWidget*()> deleteButton;
        std::function<QWidget*()> playButton;
        std::function<QWidget*()> refreshButton;
        std::function<QWidget*()> buildButton;
        std::function<QWidget*()> installButton;
        std::function<bool()> isBusy;
        std::function<bool()> isProjectOpen;
    };

    // Puts the entries at the top of pMenu (before pBefore); pWindow takes the window-wide
    // shortcuts, pList those of the sound list.
    CLexmoraMenu(QMenu* pMenu, QWidget* pWindow, QWidget* pList, const CUndoHistory& undo,
                 Commands commands);

    // Labels the entries in the current language.
    void ApplyTexts();
    // Shows each entry usable as its link or button is (while the menu is open).
    void UpdateStates();
    void EnableAll();

    QAction* UndoAction() const { return m_pUndo; }
    QMenu* EditMenu() const { return m_pEdit; }

private:
    QAction* Add(QMenu* pMenu, QWidget* pOwner, const QKeySequence& keys,
                 const std::function<void()>& run);

    const CUndoHistory& m_undo;
    Commands m_commands;
    QMenu* m_pEdit = nullptr;
    QAction* m_pNew = nullptr;
    QAction* m_pOpen = nullptr;
    QAction* m_pSave = nullptr;
    QAction* m_pUndo = nullptr;
    QAction* m_pDelete = nullptr;
    QAction* m_pPlay = nullptr;
    QAction* m_pRefresh = nullptr;
    QAction* m_pBuild = nullptr;
    QAction* m_pInstall = nullptr;
};
