#include "authoring/app/SoundColumns.h"

#include "authoring/project/Project.h"
#include "authoring/project/SoundListModel.h"
#include "authoring/project/TextHelpers.h"

#include <QHeaderView>
#include <QStyle>
#include <QTableView>

#include <algorithm>

void FitSoundListColumns(QTableView& list, const CSoundListModel& model) {
    // Each column as wide as its header and its widest value in the current language; what the
    // list has left goes to the Time column, so that a full list never scrolls sideways.
    list.ensurePolished(); // the frame's width comes with the style
    const QFontMetrics header(list.horizontalHeader()->font());
    const QFontMetrics cells(list.font());
    QString strChannel;
    for (const QString& strCaption : CProject::ChannelCaptions()) {
        if (cells.horizontalAdvance(strCaption) > cells.horizontalAdvance(strChannel))
            strChannel = strCaption;
    }
    const QString samples[SoundRow::kPath] = {QStringLiteral("00000"),
                                              kGroupMark,
                                              kGroupMark,
                                              FormatSizeText(999ull * 1024 * 1024),
                                              QStringLiteral("320"),
                                              QStringLiteral("44.1"),
                                              strChannel,
                                              QStringLiteral("00:00")};
    int nWidths[SoundRow::kPath] = {};
    int nTotal = 0;
    for (int nColumn = 0; nColumn < SoundRow::kPath; ++nColumn) {
        const QString strHeader = model.headerData(nColumn, Qt::Horizontal).toString();
        nWidths[nColumn] = std::max(header.horizontalAdvance(strHeader) + 12,
                                    cells.horizontalAdvance(samples[nColumn]) + 8);
        nTotal += nWidths[nColumn];
    }
    const int nAvailable = list.width() - 2 * list.frameWidth() -
                           list.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &list);
    for (int nColumn = 0; nColumn < SoundRow::kPath; ++nColumn) {
        int nWidth = nWidths[nColumn];
        if (nTotal > nAvailable)
            nWidth =
                nWidth * nAvailable / nTotal; // long texts in an edited catalogue: all narrower
        else if (nColumn == SoundRow::kTime)
            nWidth += nAvailable - nTotal;
        list.setColumnWidth(nColumn, nWidth);
    }
}
