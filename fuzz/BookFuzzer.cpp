// The book information library on any bytes as a ".dcb" or a copied ".dcs"/".das": every reader,
// then the preparation and the page table written to a copy and read back, and the checks of an
// installed copy on both.
#include "FuzzScratch.h"
#include "pen/BookCopy.h"
#include "pen/Mirvane.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv) {
    FuzzScratch::Initialize(pArgc, pArgv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    const QByteArray bytes = FuzzScratch::Bytes(pData, nSize);
    const QString strBook = FuzzScratch::WriteFile(QStringLiteral("book.dcb"), bytes);
    CMirvane::GetCustomBookGuid(strBook);
    for (int nLanguage = -1; nLanguage <= 3; ++nLanguage)
        CMirvane::GetCustomBookTitle(strBook, nLanguage);
    CMirvane::GetCustomBookDate(strBook);
    CMirvane::GetRuvareBookPages(strBook);
    CMirvane::GetRuvareBookDPI(strBook);
    CMirvane::GetPreparedFor(strBook);
    CMirvane::GetRuvareBookPageInfo(strBook);

    const QString strCopy = FuzzScratch::WriteFile(QStringLiteral("001.dcs"), bytes);
    if (CMirvane::SetSmartBookInfo(strCopy, QStringLiteral("7F3A09C2"), 7) != 0) {
        // A copy that took the preparation reports it back.
        const std::optional<PreparedFor> prepared = CMirvane::GetPreparedFor(strCopy);
        if (!prepared || prepared->nTitleNumber != 7 ||
            prepared->strCheckNum != QLatin1String("7F3A09C2"))
            std::abort();
    }
    QList<std::int32_t> table;
    for (int i = 0; i < 150; ++i)
        table.append(i % 13 == 0 ? 0 : i + 1);
    if (CMirvane::SetRuvareBookPageInfo(strCopy, table) != 0 &&
        CMirvane::GetRuvareBookPageInfo(strCopy) != table)
        std::abort();

    BookCopyFacts facts;
    if (ReadBookCopy(strBook, &facts))
        BookCopySummary(facts);
    VerifyBookCopy(strCopy, QString(), &facts);
    VerifyBookCopy(strCopy, strBook, &facts);
    const QString strPackageCopy = FuzzScratch::WriteFile(QStringLiteral("001.das"), bytes);
    if (ReadBookCopy(strPackageCopy, &facts))
        BookCopySummary(facts);
    VerifyBookCopy(strPackageCopy, strPackageCopy, &facts);
    return 0;
}
