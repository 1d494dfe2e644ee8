#include "authoring/project/SoundListModel.h"

#include "shared/LanguageCatalogue.h"

#include <algorithm>

void CSoundListModel::SetRows(std::vector<SoundRow> rows) {
    std::stable_sort(rows.begin(), rows.end(), LessThan);
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void CSoundListModel::Clear() {
    SetRows({});
}

void CSoundListModel::AnnounceHeaderTexts() {
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, SoundRow::kColumnCount - 1);
}

bool CSoundListModel::LessThan(const SoundRow& a, const SoundRow& b) {
    return a.Oid().compare(b.Oid(), Qt::CaseInsensitive) < 0;
}

int CSoundListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Count();
}

int CSoundListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : SoundRow::kColumnCount;
}

QVariant CSoundListModel::data(const QModelIndex& index, int nRole) const {
    if (!index.isValid() || index.row() >= Count() || index.column() >= SoundRow::kColumnCount)
        return {};
    if (nRole == Qt::DisplayRole)
        return Row(index.row()).strColumns[static_cast<std::size_t>(index.column())];
    return {};
}

QVariant CSoundListModel::headerData(int nSection, Qt::Orientation orientation, int nRole) const {
    if (orientation != Qt::Horizontal || nRole != Qt::DisplayRole)
        return QAbstractTableModel::headerData(nSection, orientation, nRole);
    return HeaderText(nSection);
}

QString CSoundListModel::HeaderText(int nColumn) {
    switch (nColumn) {
    case SoundRow::kOid:
        return GetLanguageText(QStringLiteral("Lexmora"), QStringLiteral("Button[32]"),
                               QStringLiteral("OID"));
    case SoundRow::kGroupA:
        return QStringLiteral("A");
    case SoundRow::kGroupB:
        return QStringLiteral("B");
    case SoundRow::kSize:
        return GetLanguageText(QStringLiteral("Lexmora"), QStringLiteral("Button[33]"),
                               QStringLiteral("File Size"));
    case SoundRow::kBitRate:
        return GetLanguageText(QStringLiteral("Lexmora"), QStringLiteral("Button[34]"),
                               QStringLiteral("Rate/kbps"));
    case SoundRow::kSampleRate:
        return GetLanguageText(QStringLiteral("Lexmora"), QStringLiteral("Button[35]"),
                               QStringLiteral("Freq/kHz"));
    case SoundRow::kChannel:
        return GetLanguageText(QStringLiteral("Lexmora"), QStringLiteral("Button[36]"),
                               QStringLiteral("Channel"));
    case SoundRow::kTime:
        return GetLanguageText(QStringLiteral("Lexmora"), QStringLiteral("Button[37]"),
                               QStringLiteral("Time"));
    default:
        return {};
    }
}
