#pragma once

#include <QObject>
#include <QPoint>
#include <QStringList>

class CSoundListPanel;
class QLabel;
class QMimeData;
class QTableView;
class QWidget;

// Files dragged from a file manager onto the sound list or the cover button: while the drag is
// over them, a frame shows where the drop lands and a line what it will do; once dropped, it is
// done as the command would do it. On the list, a folder is a Batch Add of the folder, files are
// a Batch Add of those files (OIDs from their names), one file on a row puts it in as that OID's
// sound. On the cover button, one file becomes the cover. Anything else is refused.
class CSoundDrops : public QObject {
    Q_OBJECT
public:
    CSoundDrops(CSoundListPanel& panel, QTableView* pList, QWidget* pCoverButton);

    enum class DropKind { None, Files, Folder, Row, Cover };
    struct DropPlan {
        DropKind kind = DropKind::None;
        QStringList paths;
        int nRow = -1;
        QString strHint; // what the drop will do, as the line over the list says it
    };
    // What is dragged, looked at once a drag: the local audio files and the folders, or not
    // bUsable when anything else is among them.
    struct Dragged {
        bool bUsable = false;
        QStringList files;
        QStringList folders;
    };
    static Dragged Look(const QMimeData* pData);
    // What dropping it at pos (in pTarget's coordinates) on the list's viewport or on the cover
    // button would do.
    DropPlan Plan(const Dragged& dragged, const QWidget* pTarget, QPoint pos) const;
    // The line shown while a drag is over the list or the button; nullptr-safe to look at.
    QLabel* Hint() const { return m_pHint; }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void ShowHint(const DropPlan& plan, QWidget* pTarget);
    void HideHint();
    void Carry(const DropPlan& plan);

    CSoundListPanel& m_panel;
    QTableView* m_pList;
    QWidget* m_pCover;
    QLabel* m_pHint = nullptr;
    Dragged m_dragged; // what the drag over the list or the button carries, from its entering
};
