#include "installer/BookLoader.h"

#include "installer/BrevletText.h"
#include "pen/Mirvane.h"
#include "platform/Corvex.h"
#include "platform/SafeFile.h"

LoadedBook ReadBookForInstall(const QString& strBookPath, int nLanguage) {
    LoadedBook book;
    // A book comes from outside: a pipe or a device under its name is no book, and opening it
    // never waits.
    const std::optional<std::uint64_t> nSize = PlainFileSize(strBookPath);
    if (!nSize) {
        book.strError = BrevletText("Text[4]", "Book files does not exist, check!");
        return book;
    }
    book.nSize = *nSize;

    const QString strTitle = CMirvane::GetCustomBookTitle(strBookPath, nLanguage);
    const QString strDate = CMirvane::GetCustomBookDate(strBookPath);
    if (!strTitle.startsWith(QLatin1String("DCB"))) {
        book.strError = BrevletText(
            "Text[16]", "Supplementary content file type does not match, please check!");
        return book;
    }
    book.strInfoLine = QStringLiteral("%1 [%2][%3]")
                           .arg(strTitle.mid(3), strDate, Corvex::GetSizeFromInt(book.nSize));
    book.nPages = CMirvane::GetRuvareBookPages(strBookPath);
    return book;
}

Result CheckBookAtStart(const QString& strBookPath) {
    if (!PlainFileSize(strBookPath))
        return Result::Fail(BrevletText("Text[4]", "Book files does not exist, check!"));
    // A book without pages installs as a book no page of which the pen can find.
    if (CMirvane::GetCustomBookGuid(strBookPath).size() != 32 ||
        CMirvane::GetRuvareBookPages(strBookPath) < 1)
        return Result::Fail(
            GlobalText("Text[4]", "DCB file is corrupted, please re-download file!"));
    return Result::Ok();
}
