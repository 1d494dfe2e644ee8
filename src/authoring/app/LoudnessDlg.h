#pragma once

#include "authoring/project/BookLoudness.h"

#include <QDialog>
#include <QList>

#include <atomic>
#include <thread>

class CLoudnessPlot;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

// How loud the book's sounds are: the plot of every sound, and the list of those that stand out
// and why. It opens at once and measures the sounds on threads of its own (the cache makes a
// second look instant); the figures and the count so far reach it by queued signals. A
// double-click on a dot or a row chooses that sound.
class CLoudnessDlg : public QDialog {
    Q_OBJECT
public:
    CLoudnessDlg(const QList<LoudnessItem>& items, const LoudnessLimits& limits,
                 QWidget* pParent = nullptr);
    // Stops the measuring and waits for the sounds under way.
    ~CLoudnessDlg() override;

    CLoudnessPlot* Plot() const { return m_pPlot; }
    QTreeWidget* StandOuts() const { return m_pList; }
    bool IsMeasuring() const { return m_bMeasuring; }
    const BookLoudnessReport& Report() const { return m_report; }

Q_SIGNALS:
    void SoundChosen(const LoudnessItem& item);
    // Sent on the measuring thread.
    void Progressed(int nDone, int nTotal);
    void Measured(const BookLoudnessReport& report);

private:
    void OnProgressed(int nDone, int nTotal);
    void OnMeasured(const BookLoudnessReport& report);
    void OnItemActivated(QTreeWidgetItem* pItem);

    LoudnessLimits m_limits;
    BookLoudnessReport m_report;
    QList<LoudnessItem> m_listed; // the stand-outs' rows, in order
    bool m_bMeasuring = true;
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
    QLabel* m_pSummary = nullptr;
    CLoudnessPlot* m_pPlot = nullptr;
    QTreeWidget* m_pList = nullptr;
};
