/*
 * Splits the kernel's mount table into lines and takes the mount point and type from each, undoing
 * escapes so that paths compare equal to ordinary ones.
 */
#include "pen/MountTable.h"

#include <QDir>
#include <QFile>

namespace {

// Mount points in the table write blanks and the like as octal escapes ("\040").
QString DecodeMountPath(const QByteArray& field) {
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool bOk = false;
            const int nValue = field.mid(i + 1, 3).toInt(&bOk, 8);
            // "\040" gives 32, a blank; a backslash without three octal digits after it stays as
            // it is.
            if (bOk) {
                out.append(static_cast<char>(nValue));
                i += 3;
                continue;
            }
        }
        out.append(field[i]);
    }
    return QFile::decodeName(out);
}

} // namespace

QList<MountEntry> ReadMountTable() {
    QList<MountEntry> mounts;
    QFile file(QStringLiteral("/proc/self/mountinfo"));
    if (!file.open(QIODevice::ReadOnly))
        return mounts;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        const qsizetype nSeparator = fields.indexOf("-");
        // Also drops the empty piece after the last newline.
        if (fields.size() < 5)
            continue;
        // The number of optional fields before "-" varies, so the type is located from the
        // separator; without one the mount keeps an empty type.
        const QString strType = nSeparator >= 0 && nSeparator + 1 < fields.size()
                                    ? QString::fromLatin1(fields[nSeparator + 1])
                                    : QString();
        mounts.append({QDir::cleanPath(DecodeMountPath(fields[4])), strType});
    }
    return mounts;
}
