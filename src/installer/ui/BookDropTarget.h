#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QDropEvent;
class QFrame;
class QLabel;
class QMimeData;
class QWidget;

// What a window tells the drop target: whether it is busy (a drop is refused then) and how it
// opens a book.
struct BookDropHost {
    std::function<bool()> busy;
    // Called once the drop's event is over, so that a message it shows does not hold the file
    // manager that the book came from.
    std::function<void(const QString&)> open;
};

// Lets a window take a coordinate book dragged from a file manager: one local file whose name
// ends in ".dcb" in any letter case. While such a drag is over the window a highlighted frame
// with a hint covers it; several files, a folder, another kind of file, an address that is no
// local file, and any drag while the window is busy are refused, so that the cursor shows that
// nothing would be dropped. The window's controls that take drops of their own (line edits) hand
// a book over to the window as well; made after the window's controls.
class CBookDropTarget : public QObject {
    Q_OBJECT
public:
    CBookDropTarget(QWidget* pWindow, BookDropHost host);

    // The book a drag carries, or "" when it carries anything but one local ".dcb" file.
    static QString DraggedBook(const QMimeData* pData);
    // The frame with the hint (object name "bookDropIndicator"), shown over the whole window
    // while a book is over it.
    QFrame* Indicator() const { return m_pIndicator; }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    // Accepts the drag with an action that leaves the book where it is; the book's path, or ""
    // when the drag is refused.
    QString Offer(QDropEvent* pEvent) const;
    void ShowIndicator(bool bShow);

    QWidget* m_pWindow;
    BookDropHost m_host;
    QFrame* m_pIndicator;
    QLabel* m_pHint;
};
