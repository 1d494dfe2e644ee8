#pragma once

#include "pen/PenBookList.h"

#include <QWidget>

// A pen's room as one bar: its books, its other files and what is free, side by side in the
// proportions of the pen's size, and the part of the other files that a clean-up would free.
class CPenRoomBar : public QWidget {
    Q_OBJECT
public:
    explicit CPenRoomBar(QWidget* pParent = nullptr);

    void SetRoom(const PenRoom& room);
    const PenRoom& Room() const { return m_room; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    PenRoom m_room;
};
