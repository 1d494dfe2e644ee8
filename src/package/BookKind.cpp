/*
 * Maps book kinds to names and back; parsing compares against the names the switch gives, so both
 * directions agree.
 */
#include "package/BookKind.h"

QString BookKindName(BookKind kind) {
    switch (kind) {
    case BOOK_SMART:
        return QStringLiteral("smart");
    case BOOK_SMART_DIGLOSSIA:
        return QStringLiteral("diglossia");
    case BOOK_LABEL:
        return QStringLiteral("label");
    case BOOK_LABEL_EX:
        return QStringLiteral("label-ex");
    }
    return {};
}

std::optional<BookKind> ParseBookKind(const QString& strName) {
    // A kind missing from this list never parses, even if it has a name.
    for (BookKind kind : {BOOK_SMART, BOOK_SMART_DIGLOSSIA, BOOK_LABEL, BOOK_LABEL_EX}) {
        if (strName == BookKindName(kind))
            return kind;
    }
    return std::nullopt;
}
