/*
 * Holds a project's sound rows in sorted order and serves them to Qt's views as a flat, read-only
 * table. Rows change only as a whole, through SetRows, which sorts them before the views are told
 * of a reset. Header texts are read afresh until AnnounceHeaderTexts has stored them; after that
 * the stored ones are served until it is called again.
 */
#include "authoring/project/SoundListModel.h"

#include "package/SoundFolders.h"
#include "shared/LanguageCatalogue.h"
#include "shared/LexmoraText.h"

#include <algorithm>

void CSoundListModel::SetRows(std::vector<SoundRow> rows) {
    // A reload hands its rows over sorted already: sorting them again would only move them.
    if (!std::is_sorted(rows.begin(), rows.end(), LessThan))
        std::stable_sort(rows.begin(), rows.end(), LessThan);
    // The sorting is finished by now, so between the two reset calls there is only the exchange of
    // the rows.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

// Goes through SetRows so that the views get their reset here too.
void CSoundListModel::Clear() {
    SetRows({});
}

void CSoundListModel::AnnounceHeaderTexts() {
    const CCatalogueBatch batch;
    for (int i = 0; i < SoundRow::kColumnCount; ++i)
        m_headerTexts[static_cast<std::size_t>(i)] = HeaderText(i);
    // Set only once every column is filled, so headerData never serves a text that was not read
    // yet.
    m_bHeaderTexts = true;
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, SoundRow::kColumnCount - 1);
}

// The order is that of text, not of numbers: "A10" comes before "a9", because the letters fold
// alike and '1' is below '9'.
bool CSoundListModel::LessThan(const SoundRow& a, const SoundRow& b) {
    // Sorting ten thousand rows makes some hundred thousand comparisons: texts of ASCII letters
    // and digits (nearly every OID) fold to lower case here without the Unicode tables, which
    // gives the same order; any other character leaves the comparison to QString.
    const QString& strA = a.Oid();
    const QString& strB = b.Oid();
    const qsizetype nCommon = std::min(strA.size(), strB.size());
    const QChar* pA = strA.constData();
    const QChar* pB = strB.constData();
    for (qsizetype i = 0; i < nCommon; ++i) {
        char16_t cA = pA[i].unicode();
        char16_t cB = pB[i].unicode();
        // Everything before this character was equal after folding, so comparing the whole strings
        // anew cannot contradict the part already walked.
        if (cA >= 0x80 || cB >= 0x80)
            return strA.compare(strB, Qt::CaseInsensitive) < 0;
        if (cA >= u'A' && cA <= u'Z')
            cA += u'a' - u'A';
        if (cB >= u'A' && cB <= u'Z')
            cB += u'a' - u'A';
        if (cA != cB)
            return cA < cB;
    }
    // One text begins the other, and the shorter comes first: "12" before "123". Equal texts give
    // false both ways, which the sort needs to treat them as equivalent.
    return strA.size() < strB.size();
}

// Cells have no children, so a valid parent has no rows; Qt asks this way for tables as well as
// for trees.
int CSoundListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Count();
}

int CSoundListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : SoundRow::kColumnCount;
}

QVariant CSoundListModel::data(const QModelIndex& index, int nRole) const {
    // An index may outlast a reload that left fewer rows; without this test Row would throw, as it
    // reads with at().
    if (!index.isValid() || index.row() >= Count() || index.column() >= SoundRow::kColumnCount)
        return {};
    if (nRole == Qt::DisplayRole)
        return Row(index.row()).strColumns[static_cast<std::size_t>(index.column())];
    return {};
}

QVariant CSoundListModel::headerData(int nSection, Qt::Orientation orientation, int nRole) const {
    if (orientation != Qt::Horizontal || nRole != Qt::DisplayRole)
        return QAbstractTableModel::headerData(nSection, orientation, nRole);
    // A section outside the columns skips the array and gets the empty text of HeaderText's
    // default case.
    if (m_bHeaderTexts && nSection >= 0 && nSection < SoundRow::kColumnCount)
        return m_headerTexts[static_cast<std::size_t>(nSection)];
    return HeaderText(nSection);
}

QString CSoundListModel::HeaderText(int nColumn) {
    switch (nColumn) {
    case SoundRow::kOid:
        return LexmoraText("Button[32]", "OID");
    case SoundRow::kGroupA:
        return GroupLetter(SoundGroup::A);
    case SoundRow::kGroupB:
        return GroupLetter(SoundGroup::B);
    case SoundRow::kSize:
        return LexmoraText("Button[33]", "File Size");
    case SoundRow::kBitRate:
        return LexmoraText("Button[34]", "Rate/kbps");
    case SoundRow::kSampleRate:
        return LexmoraText("Button[35]", "Freq/kHz");
    case SoundRow::kChannel:
        return LexmoraText("Button[36]", "Channel");
    case SoundRow::kTime:
        return LexmoraText("Button[37]", "Time");
    default:
        return {};
    }
}
