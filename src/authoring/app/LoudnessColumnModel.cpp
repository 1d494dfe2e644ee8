/*
 * Lays one computed column over the sound list without the source model knowing of it. Because the
 * source has no such column, requests that would pass through it are answered here for that column
 * and handed to the identity proxy for the others. Figures come in through SetLoudness, are kept
 * by path and are looked up through the row's path when a view asks for a cell. A reset of the
 * source empties them, so they have to be set again for the new list. The draft marks are kept
 * apart and change only the OID column.
 */
#include "authoring/app/LoudnessColumnModel.h"

#include <QFont>

#include "authoring/project/SoundListModel.h"

#include <QSet>

#include <algorithm>
#include <cmath>

CLoudnessColumnModel::CLoudnessColumnModel(CSoundListModel& sounds, QObject* pParent)
    : QIdentityProxyModel(pParent), m_sounds(sounds) {
    setSourceModel(&sounds);
    // Before the views hear of the new list: they must never show a figure of the old one.
    connect(&sounds, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        // The draft paths stay: they are matched by path, and the next SetDrafts replaces the
        // whole set.
        m_loudness.clear();
        m_rowOfPath.clear();
        m_bRowsIndexed = false;
    });
    // The headers of the other columns are read again after a change of language; this one's too.
    connect(&sounds, &QAbstractItemModel::headerDataChanged, this,
            [this](Qt::Orientation orientation, int, int) {
                // The source's signal can only name sections it has, so the added one is announced
                // separately.
                if (orientation == Qt::Horizontal)
                    Q_EMIT headerDataChanged(Qt::Horizontal, kLoudnessColumn, kLoudnessColumn);
            });
}

void CLoudnessColumnModel::SetLoudness(const QList<SoundLoudness>& sounds) {
    QSet<QString> paths;
    for (const SoundLoudness& sound : sounds) {
        m_loudness.insert(sound.item.strPath, sound);
        paths.insert(sound.item.strPath);
    }
    AnnounceRowsOf(paths);
}

void CLoudnessColumnModel::ClearLoudness() {
    if (m_loudness.isEmpty())
        return;
    // The row index is kept, because the rows themselves have not changed.
    m_loudness.clear();
    if (m_sounds.Count() > 0)
        Q_EMIT dataChanged(index(0, kLoudnessColumn), index(m_sounds.Count() - 1, kLoudnessColumn));
}

void CLoudnessColumnModel::AnnounceRowsOf(const QSet<QString>& paths) {
    // Figures come one sound at a time for lists of thousands: each finds its row at once.
    if (!m_bRowsIndexed) {
        for (int nRow = 0; nRow < m_sounds.Count(); ++nRow) {
            if (!m_sounds.Row(nRow).Path().isEmpty())
                m_rowOfPath.insert(m_sounds.Row(nRow).Path(), nRow);
        }
        m_bRowsIndexed = true;
    }
    // One signal covers the span from the lowest to the highest row found: rows 7, 2 and 5 give
    // nFirst 2 and nLast 7, so the rows between them are announced too. Paths that are not in the
    // list are passed over, and if none is found nFirst stays -1 and no signal goes out.
    int nFirst = -1;
    int nLast = -1;
    for (const QString& strPath : paths) {
        const auto it = m_rowOfPath.constFind(strPath);
        if (it == m_rowOfPath.constEnd())
            continue;
        nFirst = nFirst < 0 ? *it : std::min(nFirst, *it);
        nLast = std::max(nLast, *it);
    }
    if (nFirst >= 0)
        Q_EMIT dataChanged(index(nFirst, kLoudnessColumn), index(nLast, kLoudnessColumn));
}

// The pointer leads into the hash, so it holds only until the figures are next changed or cleared.
const SoundLoudness* CLoudnessColumnModel::Loudness(const QString& strPath) const {
    const auto it = m_loudness.constFind(strPath);
    return it == m_loudness.constEnd() ? nullptr : &*it;
}

QString CLoudnessColumnModel::LoudnessText(int nRow) const {
    if (nRow < 0 || nRow >= m_sounds.Count())
        return {};
    const QString& strPath = m_sounds.Row(nRow).Path();
    if (strPath.isEmpty())
        return {};
    const SoundLoudness* pSound = Loudness(strPath);
    if (!pSound)
        return QStringLiteral("\u2026");
    // Why it could not be measured is its tooltip: the column has no room for it.
    if (!pSound->bMeasured)
        return QStringLiteral("?");
    return FigureText(pSound->figures.dIntegrated);
}

QString CLoudnessColumnModel::FigureText(double dLufs) {
    // A measured -18.27 becomes "-18.3"; an infinite value has no digits to show and gets
    // LufsText's wording.
    return std::isfinite(dLufs) ? QString::number(dLufs, 'f', 1) : LufsText(dLufs);
}

QString CLoudnessColumnModel::ToolTip(int nRow) const {
    if (nRow < 0 || nRow >= m_sounds.Count())
        return {};
    const QString& strPath = m_sounds.Row(nRow).Path();
    const SoundLoudness* pSound = strPath.isEmpty() ? nullptr : Loudness(strPath);
    if (!pSound)
        return {};
    if (!pSound->bMeasured)
        return pSound->strError;
    const LoudnessFigures& figures = pSound->figures;
    if (figures.IsSilent())
        return tr("The sound is silence from start to end.");
    return tr("Integrated loudness %1, loudness range %2 LU, true peak %3; %4 s of silence at "
              "the start, %5 s at the end")
        .arg(LufsText(figures.dIntegrated))
        .arg(figures.dRange, 0, 'f', 1)
        .arg(DbtpText(figures.dTruePeak))
        .arg(figures.dLeadingSilence, 0, 'f', 1)
        .arg(figures.dTrailingSilence, 0, 'f', 1);
}

QString CLoudnessColumnModel::HeaderText() {
    return tr("LUFS");
}

int CLoudnessColumnModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : SoundRow::kColumnCount + 1;
}

QModelIndex CLoudnessColumnModel::index(int nRow, int nColumn, const QModelIndex& parent) const {
    if (nColumn != kLoudnessColumn)
        return QIdentityProxyModel::index(nRow, nColumn, parent);
    if (parent.isValid() || nRow < 0 || nRow >= m_sounds.Count())
        return {};
    // Made here because the source would return an invalid index for a column it lacks; it carries
    // only row and column.
    return createIndex(nRow, nColumn);
}

QModelIndex CLoudnessColumnModel::parent(const QModelIndex& child) const {
    // A flat list: no index has a parent (nor has the added column's, which has no source).
    Q_UNUSED(child);
    return {};
}

QModelIndex CLoudnessColumnModel::sibling(int nRow, int nColumn, const QModelIndex& index) const {
    Q_UNUSED(index);
    // Asking for a neighbour through index() lets a view step into the added column and out of it;
    // a step through the source would be lost there.
    return this->index(nRow, nColumn);
}

QModelIndex CLoudnessColumnModel::mapToSource(const QModelIndex& proxyIndex) const {
    // Whoever maps a cell of this column back gets an invalid index and has to take the row from
    // the proxy index instead.
    if (proxyIndex.isValid() && proxyIndex.column() == kLoudnessColumn)
        return {};
    return QIdentityProxyModel::mapToSource(proxyIndex);
}

void CLoudnessColumnModel::SetDrafts(const QSet<QString>& paths) {
    if (paths == m_drafts)
        return;
    m_drafts = paths;
    // Any row may have gained or lost its mark, so the whole OID column is announced.
    if (m_sounds.Count() > 0)
        Q_EMIT dataChanged(index(0, SoundRow::kOid), index(m_sounds.Count() - 1, SoundRow::kOid));
}

bool CLoudnessColumnModel::IsDraft(int nRow) const {
    if (nRow < 0 || nRow >= m_sounds.Count() || m_drafts.isEmpty())
        return false;
    const QString strPath = m_sounds.Row(nRow).Path();
    return !strPath.isEmpty() && m_drafts.contains(strPath);
}

QVariant CLoudnessColumnModel::data(const QModelIndex& index, int nRole) const {
    if (index.isValid() && index.column() == SoundRow::kOid && IsDraft(index.row())) {
        if (nRole == Qt::FontRole) {
            // The source's own font is the base, so that only the slant differs; without one the
            // default font is used.
            QFont font = QIdentityProxyModel::data(index, nRole).value<QFont>();
            font.setItalic(true);
            return font;
        }
        if (nRole == Qt::ToolTipRole)
            return tr("A draft: spoken by the synthesiser, not recorded yet");
    }
    if (!index.isValid() || index.column() != kLoudnessColumn)
        return QIdentityProxyModel::data(index, nRole);
    switch (nRole) {
    case Qt::DisplayRole:
        return LoudnessText(index.row());
    case Qt::ToolTipRole:
        return ToolTip(index.row());
    case Qt::TextAlignmentRole:
        // Figures line up by their decimal point.
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    default:
        return {};
    }
}

QVariant CLoudnessColumnModel::headerData(int nSection, Qt::Orientation orientation,
                                          int nRole) const {
    if (orientation == Qt::Horizontal && nSection == kLoudnessColumn) {
        if (nRole == Qt::DisplayRole)
            return HeaderText();
        if (nRole == Qt::TextAlignmentRole) // above its figures, which line up on the right
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        if (nRole == Qt::ToolTipRole)
            return tr("How loud the sound is as a whole (integrated loudness, EBU R128)");
        // The base of all models supplies the default here; the identity proxy would ask the
        // source about a section it does not have.
        return QAbstractItemModel::headerData(nSection, orientation, nRole);
    }
    return QIdentityProxyModel::headerData(nSection, orientation, nRole);
}

Qt::ItemFlags CLoudnessColumnModel::flags(const QModelIndex& index) const {
    // Selectable, so that selecting a row covers this cell too, but not editable.
    if (index.isValid() && index.column() == kLoudnessColumn)
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return QIdentityProxyModel::flags(index);
}
