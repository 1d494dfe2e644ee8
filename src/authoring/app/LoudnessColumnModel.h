#pragma once

#include "authoring/project/BookLoudness.h"
#include "authoring/project/SoundRow.h"

#include <QHash>
#include <QIdentityProxyModel>
#include <QSet>
#include <QString>

class CSoundListModel;

// The sound list as the window shows it: the project's columns as they are, and one more, how
// loud the current group's sound of each row is. The figures do not belong to the project's rows
// (the build, the check and the command line read those by their fixed columns): they are kept
// here by the sound's path and arrive as they are measured; until then the row shows "…". A new
// list (a reload, another project, another group) forgets them all.
class CLoudnessColumnModel : public QIdentityProxyModel {
    Q_OBJECT
public:
    // After every column of the project's list; the path column before it is hidden, so that it
    // shows right after Time.
    static constexpr int kLoudnessColumn = SoundRow::kColumnCount;

    explicit CLoudnessColumnModel(CSoundListModel& sounds, QObject* pParent = nullptr);

    // The figures of sounds (or why they could not be measured): the rows that show them change.
    void SetLoudness(const QList<SoundLoudness>& sounds);
    void ClearLoudness();
    // The rows whose sound is a draft of the script (spoken by the synthesiser, not recorded
    // yet), by the sound's path: their OID shows in italics, with a tooltip saying so.
    void SetDrafts(const QSet<QString>& paths);
    bool IsDraft(int nRow) const;
    // What is known of the sound at strPath, or nullptr while it is not measured yet.
    const SoundLoudness* Loudness(const QString& strPath) const;
    // The column's text for a row: "-18.3" (the header says "LUFS", as the others name their
    // units), "silence", "…" while not measured yet, "?" when it cannot be measured (the tooltip
    // says why), nothing when the row has no sound in the current group.
    QString LoudnessText(int nRow) const;
    static QString FigureText(double dLufs);
    static QString HeaderText();

    int columnCount(const QModelIndex& parent = {}) const override;
    QModelIndex index(int nRow, int nColumn, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    QModelIndex sibling(int nRow, int nColumn, const QModelIndex& index) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QVariant data(const QModelIndex& index, int nRole = Qt::DisplayRole) const override;
    QVariant headerData(int nSection, Qt::Orientation orientation,
                        int nRole = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QString ToolTip(int nRow) const;
    // Tells the views that the column of the rows showing strPath changed.
    void AnnounceRowsOf(const QSet<QString>& paths);

    CSoundListModel& m_sounds;
    QHash<QString, SoundLoudness> m_loudness; // by the sound's full path
    QSet<QString> m_drafts;                   // the same
    QHash<QString, int> m_rowOfPath;          // made at the first figures of a new list
    bool m_bRowsIndexed = false;
};
