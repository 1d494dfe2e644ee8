// The table of sounds on any bytes: text in each encoding a user can name, or a workbook, read
// and checked row by row. A table must keep its rows in order and list at most the first hundred
// problems with a count of the rest.
#include "FuzzScratch.h"
#include "authoring/project/SoundTable.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv) {
    FuzzScratch::Initialize(pArgc, pArgv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    const QByteArray bytes = FuzzScratch::Bytes(pData, nSize);
    // The encoding the user named, by the input's size: every one is reached, Detect most often.
    const TableEncoding encodings[] = {TableEncoding::Detect,  TableEncoding::Detect,
                                       TableEncoding::Utf8,    TableEncoding::Utf16,
                                       TableEncoding::Gb18030, TableEncoding::Big5};
    const TableEncoding encoding = encodings[nSize % 6];
    CSoundTable table;
    if (!table.Parse(bytes, FuzzScratch::Folder(), QStringLiteral("en"), encoding,
                     nSize % 2 ? TableEncoding::Big5 : TableEncoding::Gb18030))
        return 0;
    int nLast = 0;
    for (const SoundTableRow& row : table.Rows()) {
        if (row.nRow <= nLast)
            std::abort();
        nLast = row.nRow;
    }
    table.CheckTargets(FuzzScratch::Folder(), FuzzScratch::Folder() + QStringLiteral("B/"), false);
    if (table.Problems().size() > CSoundTable::kListedProblems + 1)
        std::abort();
    table.Items(FuzzScratch::Folder(), FuzzScratch::Folder() + QStringLiteral("B/"));
    return 0;
}
