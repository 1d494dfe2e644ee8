#include "pen/Mirvane.h"

#include "package/PackageReader.h"
#include "pen/BookLayout.h"
#include "platform/SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cstring>

// Layouts: docs/book-format.md, in BookLayout.h. Every reader here looks only at the 1024-byte
// header, which has a fixed size, so nothing is ever allocated by a size read from a file.

using namespace BookLayout;

namespace {

enum class FileKind { None, CoordinateBook, Package };

void PutU32(QByteArray& bytes, qsizetype nAt, std::uint32_t nValue) {
    for (int i = 0; i < 4; ++i)
        bytes[nAt + i] = static_cast<char>((nValue >> (8 * i)) & 0xFF);
}

// Opens a regular file only: a folder, a device or a pipe (which would block) is no book.
bool OpenFile(QFile& file, const QString& strPath, QIODevice::OpenMode mode) {
    return !strPath.isEmpty() && OpenPlainFile(file, strPath, mode);
}

bool ReadHeader(QFile& file, QByteArray* pHeader) {
    if (file.size() < kHeaderSize || !file.seek(0))
        return false;
    QByteArray header(kHeaderSize, '\0');
    qint64 nDone = 0;
    while (nDone < kHeaderSize) {
        const qint64 nRead = file.read(header.data() + nDone, kHeaderSize - nDone);
        if (nRead <= 0)
            return false;
        nDone += nRead;
    }
    *pHeader = header;
    return true;
}

// A package is recognised by its whole structure, and first: a label package's name starts at
// offset 0, so only the package reader can tell such a file apart for certain, and writing a
// coordinate book's block into a package would damage it.
FileKind Classify(QFile& file, QByteArray* pHeader) {
    if (!ReadHeader(file, pHeader))
        return FileKind::None;
    CPackageReader reader;
    if (reader.Read(&file))
        return FileKind::Package;
    return IsBookHeader(*pHeader) ? FileKind::CoordinateBook : FileKind::None;
}

// The header of a coordinate book, or an empty array for anything else.
QByteArray BookHeader(const QString& strBook) {
    QFile file;
    QByteArray header;
    if (!OpenFile(file, strBook, QIODevice::ReadOnly) ||
        Classify(file, &header) != FileKind::CoordinateBook)
        return {};
    return header;
}

// The stored form of a check value: at most 64 bytes of UTF-8 without a zero byte. An empty one
// is allowed: a pen whose identity file names no check value still takes books, and the marker,
// not the value, tells that a copy was prepared.
std::optional<QByteArray> CheckValueBytes(const QString& strCheckNum) {
    const QByteArray bytes = strCheckNum.toUtf8();
    if (bytes.size() > kCheckValueSize || bytes.contains('\0'))
        return std::nullopt;
    return bytes;
}

QByteArray PreparationBlock(const QByteArray& checkValue, int nTitleNumber) {
    QByteArray block(kPreparationSize, '\0');
    std::memcpy(block.data(), kPreparedMarker, 4);
    PutU32(block, 4, static_cast<std::uint32_t>(nTitleNumber));
    std::memcpy(block.data() + 8, checkValue.constData(), static_cast<size_t>(checkValue.size()));
    return block;
}

// Changes bytes of an open file in place; the data must reach the file before success is told.
bool WriteAt(QFile& file, qint64 nAt, const QByteArray& bytes) {
    return file.seek(nAt) && file.write(bytes) == bytes.size() && file.flush();
}

// A title as the writer accepts it: empty (no title in that language), or UTF-8 that begins with
// the prefix, fits its field and holds no zero byte (which would end it early).
bool IsWritableTitle(const QString& strTitle) {
    if (strTitle.isEmpty())
        return true;
    const QByteArray bytes = strTitle.toUtf8();
    return bytes.startsWith(TitlePrefix()) && bytes.size() <= kTitleSize && !bytes.contains('\0');
}

// Stand-in page-code content: deterministic bytes that differ from book to book.
void FillContent(char* pData, qsizetype nSize, std::uint32_t* pState) {
    for (qsizetype i = 0; i < nSize; ++i) {
        *pState = *pState * 1664525u + 1013904223u;
        pData[i] = static_cast<char>(*pState >> 24);
    }
}

} // namespace

QString CMirvane::GetCustomBookGuid(const QString& strBook) {
    const QByteArray header = BookHeader(strBook);
    if (header.isEmpty())
        return {};
    return QString::fromLatin1(header.mid(kGuidAt, kGuidSize));
}

QString CMirvane::GetCustomBookTitle(const QString& strBook, int nLanguage) {
    const QByteArray header = BookHeader(strBook);
    if (header.isEmpty())
        return {};
    return TitleFor(header, nLanguage);
}

QString CMirvane::GetCustomBookDate(const QString& strBook) {
    const QByteArray header = BookHeader(strBook);
    if (header.isEmpty())
        return {};
    return QString::fromUtf8(FieldBytes(header, kDateAt, kDateSize));
}

int CMirvane::GetRuvareBookPages(const QString& strBook) {
    const QByteArray header = BookHeader(strBook);
    if (header.isEmpty())
        return 0;
    const std::uint32_t nPages = U32At(header, kPagesAt);
    return nPages >= 1 && nPages <= kMaxPages ? static_cast<int>(nPages) : 0;
}

int CMirvane::GetRuvareBookDPI(const QString& strBook) {
    const QByteArray header = BookHeader(strBook);
    if (header.isEmpty())
        return 0;
    const std::uint32_t nSpan = U32At(header, kSpanAt);
    return nSpan >= 1 && nSpan <= kMaxSpan ? static_cast<int>(nSpan) : 0;
}

int CMirvane::SetSmartBookInfo(const QString& strFile, const QString& strCheckNum,
                               int nTitleNumber) {
    const std::optional<QByteArray> checkValue = CheckValueBytes(strCheckNum);
    if (!checkValue || nTitleNumber < 1 || nTitleNumber > kMaxBookTitleNumber)
        return 0;
    QFile file;
    QByteArray header;
    if (!OpenFile(file, strFile, QIODevice::ReadWrite))
        return 0;
    qint64 nAt = 0;
    switch (Classify(file, &header)) {
    case FileKind::Package:
        if (nTitleNumber > kMaxPackageTitleNumber)
            return 0;
        nAt = kPackagePreparationAt;
        break;
    case FileKind::CoordinateBook:
        nAt = kBookPreparationAt;
        break;
    case FileKind::None:
        return 0;
    }
    return WriteAt(file, nAt, PreparationBlock(*checkValue, nTitleNumber)) ? 1 : 0;
}

int CMirvane::SetRuvareBookPageInfo(const QString& strFile, const QList<std::int32_t>& table) {
    if (table.size() != kPageTableEntries)
        return 0;
    QFile file;
    QByteArray header;
    if (!OpenFile(file, strFile, QIODevice::ReadWrite) ||
        Classify(file, &header) != FileKind::CoordinateBook)
        return 0;
    QByteArray bytes(kPageTableEntries * 4, '\0');
    for (qsizetype i = 0; i < kPageTableEntries; ++i)
        PutU32(bytes, i * 4, static_cast<std::uint32_t>(table[i]));
    return WriteAt(file, kPageTableAt, bytes) ? 1 : 0;
}

std::optional<PreparedFor> CMirvane::GetPreparedFor(const QString& strFile) {
    QFile file;
    QByteArray header;
    if (!OpenFile(file, strFile, QIODevice::ReadOnly))
        return std::nullopt;
    switch (Classify(file, &header)) {
    case FileKind::Package:
        return ParsePreparation(header, kPackagePreparationAt, kMaxPackageTitleNumber);
    case FileKind::CoordinateBook:
        return ParsePreparation(header, kBookPreparationAt, kMaxBookTitleNumber);
    case FileKind::None:
        break;
    }
    return std::nullopt;
}

QList<std::int32_t> CMirvane::GetRuvareBookPageInfo(const QString& strFile) {
    const QByteArray header = BookHeader(strFile);
    if (header.isEmpty())
        return {};
    QList<std::int32_t> table;
    table.reserve(kPageTableEntries);
    for (qsizetype i = 0; i < kPageTableEntries; ++i)
        table.append(static_cast<std::int32_t>(U32At(header, kPageTableAt + i * 4)));
    return table;
}

bool CMirvane::WriteCoordinateBook(const QString& strFile, const QString& strGuid,
                                   const QList<QString>& titles, const QString& strDate, int nPages,
                                   int nSpan, qsizetype nContentBytes) {
    const QByteArray guid = strGuid.toLatin1();
    const QByteArray date = strDate.toUtf8();
    if (strGuid.size() != kGuidSize || !IsIdentifier(guid) || titles.size() > kLanguages ||
        date.size() > kDateSize || date.contains('\0') || nPages < 1 ||
        static_cast<std::uint32_t>(nPages) > kMaxPages || nSpan < 1 ||
        static_cast<std::uint32_t>(nSpan) > kMaxSpan || nContentBytes < 0)
        return false;
    if (!std::all_of(titles.begin(), titles.end(), IsWritableTitle) ||
        std::all_of(titles.begin(), titles.end(), [](const QString& s) { return s.isEmpty(); }))
        return false;

    QByteArray header(kHeaderSize, '\0');
    std::memcpy(header.data(), kMagic, 4);
    PutU32(header, kVersionAt, kFormatVersion);
    std::memcpy(header.data() + kGuidAt, guid.constData(), kGuidSize);
    PutU32(header, kPagesAt, static_cast<std::uint32_t>(nPages));
    PutU32(header, kSpanAt, static_cast<std::uint32_t>(nSpan));
    std::memcpy(header.data() + kDateAt, date.constData(), static_cast<size_t>(date.size()));
    for (qsizetype i = 0; i < titles.size(); ++i) {
        const QByteArray title = titles[i].toUtf8();
        std::memcpy(header.data() + kTitlesAt + i * kTitleSize, title.constData(),
                    static_cast<size_t>(title.size()));
    }

    // Written beside the target and moved into place whole, so a failure leaves no half book.
    QSaveFile file(strFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(header) != header.size())
        return false;
    std::uint32_t nState = 2166136261u;
    for (char c : guid)
        nState = (nState ^ static_cast<unsigned char>(c)) * 16777619u;
    constexpr qsizetype kPiece = 64 * 1024;
    QByteArray piece(std::min(kPiece, nContentBytes), '\0');
    for (qsizetype nDone = 0; nDone < nContentBytes;) {
        const qsizetype nSize = std::min(kPiece, nContentBytes - nDone);
        FillContent(piece.data(), nSize, &nState);
        if (file.write(piece.constData(), nSize) != nSize)
            return false;
        nDone += nSize;
    }
    return file.commit();
}
