/*
 * Expands a text in one pass from left to right, taking the next argument at each placeholder it
 * knows. Inserted values are not scanned again, so a "%" inside an argument stays plain text.
 */
#include "shared/TextFormat.h"

#include <vector>

QString FormatText(const QString& strFormat, std::initializer_list<QVariant> args) {
    const std::vector<QVariant> values(args);
    std::size_t nNext = 0;
    QString strOut;
    strOut.reserve(strFormat.size() + 32);
    for (qsizetype i = 0; i < strFormat.size(); ++i) {
        const QChar c = strFormat[i];
        if (c != u'%' || i + 1 == strFormat.size()) {
            strOut += c;
            continue;
        }
        const QStringView rest = QStringView(strFormat).mid(i + 1);
        if (rest.startsWith(u'%')) {
            strOut += u'%';
            ++i;
        } else if (rest.startsWith(u's') && nNext < values.size()) {
            strOut += values[nNext++].toString();
            ++i;
        } else if (rest.startsWith(u'd') && nNext < values.size()) {
            strOut += QString::number(values[nNext++].toLongLong());
            ++i;
        } else if (rest.startsWith(QLatin1String("02d")) && nNext < values.size()) {
            const long long nValue = values[nNext++].toLongLong();
            // Zero padding applies from 0 up: 5 gives "05", while -5 stays "-5".
            strOut += nValue < 0 ? QString::number(nValue)
                                 : QStringLiteral("%1").arg(nValue, 2, 10, QLatin1Char('0'));
            // Skips "02d"; the loop's own step passes the "%".
            i += 3;
        } else {
            // Copies just the "%"; the characters after it follow as ordinary text, and no
            // argument is used up.
            strOut += c;
        }
    }
    return strOut;
}
