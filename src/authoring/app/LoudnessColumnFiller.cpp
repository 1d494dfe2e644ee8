#include "authoring/app/LoudnessColumnFiller.h"

#include "authoring/project/ProjectFolder.h"
#include "authoring/project/ProjectScript.h"

#include "authoring/app/LoudnessColumnModel.h"
#include "authoring/project/LoudnessCache.h"
#include "authoring/project/Project.h"
#include "platform/ParallelJobs.h"

#include <algorithm>
#include <optional>

CLoudnessColumnFiller::CLoudnessColumnFiller(const CProject& project, CLoudnessColumnModel& model,
                                             QObject* pParent)
    : QObject(pParent), m_project(project), m_model(model) {
    m_start.setSingleShot(true);
    m_start.setInterval(0);
    connect(&m_start, &QTimer::timeout, this, &CLoudnessColumnFiller::OnListChanged);
    // Queued explicitly: the signals are sent on the runs' threads, and the model belongs here.
    connect(this, &CLoudnessColumnFiller::Measured, this, &CLoudnessColumnFiller::OnMeasured,
            Qt::QueuedConnection);
    connect(this, &CLoudnessColumnFiller::RunEnded, this, &CLoudnessColumnFiller::OnRunEnded,
            Qt::QueuedConnection);
    connect(&project.m_lstSounds, &QAbstractItemModel::modelReset, this, [this] {
        // The old run's figures that are still on their way are no use to the new list.
        ++m_nRun;
        m_bMeasuring = m_project.m_lstSounds.Count() > 0;
        m_start.start();
    });
}

CLoudnessColumnFiller::~CLoudnessColumnFiller() {
    Reap(true);
}

void CLoudnessColumnFiller::Reap(bool bAll) {
    for (Run& run : m_runs) {
        if (bAll)
            *run.pStop = true;
    }
    for (auto it = m_runs.begin(); it != m_runs.end();) {
        if (bAll || *it->pEnded) {
            it->thread.join();
            it = m_runs.erase(it);
        } else {
            ++it;
        }
    }
}

void CLoudnessColumnFiller::OnListChanged() {
    for (Run& run : m_runs)
        *run.pStop = true;
    // A run told to stop ends after the sounds it is measuring: it is joined once it has, here
    // or at the end, so that a reload never waits for a long sound.
    Reap(false);
    const QString strFolder = m_project.m_strProjectFolder;
    const SoundGroup group = GroupFromIndex(m_project.m_nSoundGroup);
    // The script's drafts of the shown group, marked in the list (a short file read once).
    QSet<QString> drafts;
    CProjectScript script;
    if (m_project.IsOpen() && script.Load(m_project.m_strProjectFile)) {
        for (const ScriptRow& row : script.Rows()) {
            if (row.state == ScriptState::Draft && row.group == group)
                drafts.insert(ProjectFolder::SoundFile(m_project.GroupFolder(group), row.nOid));
        }
    }
    m_model.SetDrafts(drafts);
    QList<LoudnessItem> items;
    for (const SoundRow& row : m_project.m_lstSounds.Rows()) {
        if (row.Path().isEmpty())
            continue;
        LoudnessItem item;
        item.nOid = row.Oid().toInt();
        item.group = group;
        item.strPath = row.Path();
        item.strName =
            row.Path().startsWith(strFolder) ? row.Path().mid(strFolder.size()) : row.Path();
        items.append(item);
    }
    m_bMeasuring = !items.isEmpty();
    if (items.isEmpty())
        return;
    Run run;
    run.pStop = std::make_shared<std::atomic<bool>>(false);
    run.pEnded = std::make_shared<std::atomic<bool>>(false);
    const quint64 nRun = m_nRun;
    run.thread = std::thread([this, nRun, items, pStop = run.pStop, pEnded = run.pEnded] {
        Measure(nRun, items, *pStop);
        *pEnded = true;
    });
    m_runs.push_back(std::move(run));
}

void CLoudnessColumnFiller::Measure(quint64 nRun, const QList<LoudnessItem>& items,
                                    const std::atomic<bool>& bStop) {
    // The figures arrive one sound after another rather than all at the end (as a whole book's
    // measurement gives them), so the cache is asked and filled here directly.
    CLoudnessCache cache;
    cache.Load();
    QList<SoundLoudness> known;
    QList<LoudnessItem> unknown;
    std::vector<std::optional<LoudnessCacheKey>> keys;
    for (const LoudnessItem& item : items) {
        const std::optional<LoudnessCacheKey> key = LoudnessKeyOf(item.strPath);
        if (key) {
            if (const std::optional<LoudnessFigures> figures = cache.Find(item.strPath, *key)) {
                known.append({item, true, QString(), *figures});
                continue;
            }
        }
        unknown.append(item);
        keys.push_back(key);
    }
    if (!known.isEmpty())
        Q_EMIT Measured(nRun, known);
    std::vector<ResultOf<LoudnessFigures>> measured(static_cast<size_t>(unknown.size()));
    bool bPut = false;
    RunJobsInOrder(
        static_cast<int>(unknown.size()), std::max(1, DefaultJobCount() - 1),
        [&](int i) {
            if (!bStop)
                measured[static_cast<size_t>(i)] = MeasureLoudness(unknown[i].strPath);
        },
        [&](int i) {
            if (bStop)
                return;
            const ResultOf<LoudnessFigures>& result = measured[static_cast<size_t>(i)];
            if (result.bOk && keys[static_cast<size_t>(i)]) {
                cache.Put(unknown[i].strPath, *keys[static_cast<size_t>(i)], result.value);
                bPut = true;
            }
            Q_EMIT Measured(nRun, {{unknown[i], result.bOk, result.strError, result.value}});
        });
    // What was measured before a stop is kept too: the next list takes it from there.
    if (bPut)
        cache.Save();
    Q_EMIT RunEnded(nRun);
}

void CLoudnessColumnFiller::OnMeasured(quint64 nRun, const QList<SoundLoudness>& sounds) {
    if (nRun == m_nRun)
        m_model.SetLoudness(sounds);
}

void CLoudnessColumnFiller::OnRunEnded(quint64 nRun) {
    if (nRun == m_nRun)
        m_bMeasuring = false;
    Reap(false);
}
