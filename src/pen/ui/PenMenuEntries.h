#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class QWidget;

// The pen entries of a main window's menu, the same in both programs: "Books on the Pen..."
// opens the pen window on the window's chosen pen, "Use a Folder as Pen..." makes a folder a pen
// for the session. The window tells its language and chosen pen, and hears when the pens changed.
struct PenMenuHost {
    std::function<int()> language;      // 0 Simplified Chinese, 1 Traditional, 2 English
    std::function<QString()> chosenPen; // the pen root chosen in the window, or ""
    std::function<bool()> busy;         // a long operation runs: the entries do nothing
    std::function<void()> pensChanged;  // the window rebuilds its pen list
};

class CPenMenuEntries : public QObject {
    Q_OBJECT
public:
    CPenMenuEntries(QMenu* pMenu, QWidget* pWindow, PenMenuHost host);

    // Labels the entries in the current language.
    void ApplyTexts();
    void OpenBooksOnThePen();
    void UseFolderAsPen();

private:
    QWidget* m_pWindow;
    PenMenuHost m_host;
    QAction* m_pBooks = nullptr;
    QAction* m_pUseFolder = nullptr;
};
