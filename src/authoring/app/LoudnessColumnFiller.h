#pragma once

#include "authoring/project/BookLoudness.h"

#include <QList>
#include <QObject>
#include <QTimer>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

class CLoudnessColumnModel;
class CProject;

// Fills the sound list's loudness column after the list shows: each new list (a reload, another
// project, another group) starts a run on threads of its own that takes the figures of sounds
// measured before from the cache at once and measures the others, one core left to the window.
// Each figure reaches the window's thread by a queued signal as soon as it is known; the figures
// of a run that a newer list replaced are dropped there.
class CLoudnessColumnFiller : public QObject {
    Q_OBJECT
public:
    CLoudnessColumnFiller(const CProject& project, CLoudnessColumnModel& model,
                          QObject* pParent = nullptr);
    // Stops the runs and waits for the sounds they are measuring.
    ~CLoudnessColumnFiller() override;

    // Whether the current list's run has not delivered all its figures yet.
    bool IsMeasuring() const { return m_bMeasuring; }

Q_SIGNALS:
    // Sent on a run's thread, received on the window's: the figures of some sounds of run nRun.
    void Measured(quint64 nRun, const QList<SoundLoudness>& sounds);
    void RunEnded(quint64 nRun);

private:
    struct Run {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> pStop;
        std::shared_ptr<std::atomic<bool>> pEnded;
    };

    // Stops the run of the old list and starts one over the current group's sounds.
    void OnListChanged();
    void OnMeasured(quint64 nRun, const QList<SoundLoudness>& sounds);
    void OnRunEnded(quint64 nRun);
    // Joins the runs that ended; with bAll waits for the others too.
    void Reap(bool bAll);
    // On a run's thread: the cached figures first, then each sound measured.
    void Measure(quint64 nRun, const QList<LoudnessItem>& items, const std::atomic<bool>& bStop);

    const CProject& m_project;
    CLoudnessColumnModel& m_model;
    QTimer m_start; // several resets in a row (a reload empties the list first) start one run
    quint64 m_nRun = 0;
    bool m_bMeasuring = false;
    std::vector<Run> m_runs;
};
