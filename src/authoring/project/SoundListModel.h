#pragma once

#include "authoring/project/SoundRow.h"

#include <QAbstractTableModel>
#include <array>
#include <vector>

// The sound list: one row per OID text found in either group, kept in ascending order of column
// 0. It is the only in-memory copy of a project's sounds; a reload replaces all rows at once.
class CSoundListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Replaces every row; the rows are sorted here (equal texts keep their order).
    void SetRows(std::vector<SoundRow> rows);
    void Clear();
    const std::vector<SoundRow>& Rows() const { return m_rows; }
    const SoundRow& Row(int nRow) const { return m_rows.at(static_cast<std::size_t>(nRow)); }
    int Count() const { return static_cast<int>(m_rows.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int nRole = Qt::DisplayRole) const override;
    QVariant headerData(int nSection, Qt::Orientation orientation,
                        int nRole = Qt::DisplayRole) const override;

    // Reads the column headers from the catalogue and tells the views they changed: at the
    // window's start and after a change of language. The views ask for the headers at every
    // paint and size; they get what was read here (before the first call, a fresh read).
    void AnnounceHeaderTexts();

    // The sort order of the list: column-0 texts compared without regard to letter case.
    static bool LessThan(const SoundRow& a, const SoundRow& b);
    // Column headers in the current language; "A", "B" and the hidden path column are fixed.
    static QString HeaderText(int nColumn);

private:
    std::vector<SoundRow> m_rows;
    std::array<QString, SoundRow::kColumnCount> m_headerTexts;
    bool m_bHeaderTexts = false;
};
