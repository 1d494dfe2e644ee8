#pragma once

#include <QString>
#include <array>

// One row of the sound list: nine text columns, as the list shows them.
struct SoundRow {
    enum Column {
        kOid = 0,    // file name without extension: upper case for group A, lower case for B
        kGroupA = 1, // "√" when the group A folder has the file
        kGroupB = 2, // "√" when the group B folder has the file
        kSize = 3,   // filled only for files of the current group
        kBitRate = 4,
        kSampleRate = 5,
        kChannel = 6,
        kTime = 7,
        kPath = 8, // full path of the current group's file; empty when it has none
        kColumnCount = 9
    };

    std::array<QString, kColumnCount> strColumns;
    // The real files behind the row in each group (names match without regard to letter case,
    // so the column-0 text alone does not name them); empty when the group has none.
    QString strFileA;
    QString strFileB;

    const QString& Oid() const { return strColumns[kOid]; }
    bool HasA() const { return !strColumns[kGroupA].isEmpty(); }
    bool HasB() const { return !strColumns[kGroupB].isEmpty(); }
    const QString& Path() const { return strColumns[kPath]; }
};

// The mark of a group's column.
inline const QString kGroupMark = QStringLiteral("\u221A");
