#include "authoring/app/SoundColumns.h"

#include "authoring/app/LoudnessColumnModel.h"
#include "authoring/project/Project.h"
#include "authoring/project/SoundListModel.h"
#include "authoring/project/TextHelpers.h"

#include <QHeaderView>
#include <QStyle>
#include <QTableView>

#include <algorithm>
#include <iterator>
#include <limits>

void FitSoundListColumns(QTableView& list) {
    // Each column as wide as its header and its widest value in the current language; what the
    // list has left goes to the Time column, so that a full list never scrolls sideways.
    list.ensurePolished(); // the frame's width comes with the style
    const QAbstractItemModel& model = *list.model();
    const QFontMetrics header(list.horizontalHeader()->font());
    const QFontMetrics cells(list.font());
    QString strChannel;
    for (const QString& strCaption : CProject::ChannelCaptions()) {
        if (cells.horizontalAdvance(strCaption) > cells.horizontalAdvance(strChannel))
            strChannel = strCaption;
    }
    QString strLoudness;
    for (const double dLufs : {-88.8, -std::numeric_limits<double>::infinity()}) {
        const QString strText = CLoudnessColumnModel::FigureText(dLufs);
        if (cells.horizontalAdvance(strText) > cells.horizontalAdvance(strLoudness))
            strLoudness = strText;
    }
    // The shown columns with their widest values; the path column between Time and Loudness is
    // hidden.
    const struct {
        int nColumn;
        QString strSample;
    } columns[] = {
        {SoundRow::kOid, QStringLiteral("00000")},
        {SoundRow::kGroupA, kGroupMark},
        {SoundRow::kGroupB, kGroupMark},
        {SoundRow::kSize, FormatSizeText(999ull * 1024 * 1024)},
        {SoundRow::kBitRate, QStringLiteral("320")},
        {SoundRow::kSampleRate, QStringLiteral("44.1")},
        {SoundRow::kChannel, strChannel},
        {SoundRow::kTime, QStringLiteral("00:00")},
        {CLoudnessColumnModel::kLoudnessColumn, strLoudness},
    };
    constexpr int kCount = static_cast<int>(std::size(columns));
    // A column needs its widest value (an OID cut to "00…" cannot be read); its header may be
    // cut when the headers of a language do not fit.
    int nNeeded[kCount] = {};
    int nWished[kCount] = {};
    int nNeededTotal = 0;
    int nWishedTotal = 0;
    for (int i = 0; i < kCount; ++i) {
        const QString strHeader = model.headerData(columns[i].nColumn, Qt::Horizontal).toString();
        nNeeded[i] = cells.horizontalAdvance(columns[i].strSample) + 8;
        nWished[i] = std::max(header.horizontalAdvance(strHeader) + 12, nNeeded[i]);
        nNeededTotal += nNeeded[i];
        nWishedTotal += nWished[i];
    }
    const int nAvailable = list.width() - 2 * list.frameWidth() -
                           list.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &list);
    for (int i = 0; i < kCount; ++i) {
        int nWidth = nWished[i];
        if (nWishedTotal <= nAvailable) {
            if (columns[i].nColumn == SoundRow::kTime)
                nWidth += nAvailable - nWishedTotal;
        } else if (nNeededTotal <= nAvailable) {
            // The headers give up what does not fit, in proportion to what they wished beyond
            // their values.
            nWidth = nNeeded[i] + (nWished[i] - nNeeded[i]) * (nAvailable - nNeededTotal) /
                                      std::max(nWishedTotal - nNeededTotal, 1);
        } else {
            // Long values in an edited catalogue: all narrower.
            nWidth = nNeeded[i] * nAvailable / nNeededTotal;
        }
        list.setColumnWidth(columns[i].nColumn, nWidth);
    }
}
