// lexmora-cli's pen commands on a book folder made from the bytes, and install-book with title
// number, paper and shift arguments taken from the bytes: the book folder holds names and kinds
// of entry an untrusted pen may hold (plain files with any content, folders, links that lead off
// the pen or in a loop), and USER/CUSTOM itself may be a file or a link. Nothing outside the pen
// may change, --stale removes no book, and an install that succeeds was given a title number of
// digits only, in range, and put the book under that number.
#include "FuzzScratch.h"
#include "cli/BooksCommand.h"
#include "cli/InstallBookCommand.h"
#include "cli/MakeBookCommand.h"
#include "cli/MakePenCommand.h"
#include "cli/RemoveBookCommand.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QByteArray kSentinel("the file outside the pen");

QString PenRoot() {
    return FuzzScratch::Folder() + QStringLiteral("pen/");
}

QString Sentinel() {
    return FuzzScratch::Folder() + QStringLiteral("outside/keep.dcs");
}

int Run(CCommand& command, const QStringList& args) {
    QString strOut, strErr;
    QTextStream out(&strOut), err(&strErr);
    const int nExit = command.Run(args, out, err);
    if (qEnvironmentVariableIsSet("FUZZ_PEN_BOOKS_VERBOSE"))
        std::fprintf(stderr, "%s -> %d\n%s%s", qPrintable(args.join(u' ')), nExit,
                     qPrintable(strOut), qPrintable(strErr));
    return nExit;
}

void Check(bool bHolds, const char* pWhat) {
    if (!bHolds) {
        std::fprintf(stderr, "broken: %s\n", pWhat);
        std::abort();
    }
}

bool SentinelIntact() {
    QFile file(Sentinel());
    return file.open(QIODevice::ReadOnly) && file.readAll() == kSentinel;
}

QString Text(FuzzedDataProvider& data, std::size_t nMax) {
    const std::string text = data.ConsumeRandomLengthString(nMax);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The regular book files of the folder, by name.
QStringList BookFiles(const QString& strFolder) {
    static const QRegularExpression book(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{3}\\.(das|dcs)")),
        QRegularExpression::CaseInsensitiveOption);
    QStringList names;
    for (const QFileInfo& info :
         QDir(strFolder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!info.isSymLink() && book.match(info.fileName()).hasMatch())
            names.append(info.fileName());
    }
    return names;
}

void MakeBookFolder(FuzzedDataProvider& data) {
    const QString strRoot = PenRoot();
    QDir(strRoot).removeRecursively(); // links are removed, never followed
    CMakePenCommand makePen;
    Check(Run(makePen, {strRoot, QStringLiteral("--check"), QStringLiteral("7F3A09C2")}) == 0,
          "make-pen makes a pen");
    const QString strFolder = strRoot + QStringLiteral("USER/CUSTOM/");
    const QByteArray folder = QFile::encodeName(strFolder.chopped(1));

    switch (data.ConsumeIntegralInRange<int>(0, 7)) {
    case 0: // USER/CUSTOM is a plain file
        QDir(strFolder).removeRecursively();
        FuzzScratch::WriteFile(QStringLiteral("pen/USER/CUSTOM"), QByteArray("not a folder"));
        return;
    case 1: // USER/CUSTOM leads off the pen
        QDir(strFolder).removeRecursively();
        Check(::symlink(
                  QFile::encodeName(FuzzScratch::Folder() + QStringLiteral("outside")).constData(),
                  folder.constData()) == 0,
              "a link can be made");
        return;
    case 2: // USER/CUSTOM is a link to itself
        QDir(strFolder).removeRecursively();
        Check(::symlink("CUSTOM", folder.constData()) == 0, "a link can be made");
        return;
    default:
        break;
    }

    const int nEntries = data.ConsumeIntegralInRange<int>(0, 6);
    for (int i = 0; i < nEntries && data.remaining_bytes() > 0; ++i) {
        QString strName = Text(data, 24);
        strName.remove(u'/');
        if (strName.isEmpty() || strName == QLatin1String(".") || strName == QLatin1String(".."))
            continue;
        const QString strPath = strFolder + strName;
        const QByteArray path = QFile::encodeName(strPath);
        switch (data.ConsumeIntegralInRange<int>(0, 4)) {
        case 0:
            QDir().mkdir(strPath);
            break;
        case 1:
            ::symlink(QFile::encodeName(Sentinel()).constData(), path.constData());
            break;
        case 2:
            ::symlink(path.constData(), path.constData());
            break;
        default: {
            // A new file only: a name given twice must not write through the link made first.
            const std::string content = data.ConsumeRandomLengthString(6000);
            const int nFd = ::open(path.constData(),
                                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
            if (nFd >= 0) {
                Check(::write(nFd, content.data(), content.size()) ==
                          static_cast<ssize_t>(content.size()),
                      "the scratch folder can be written");
                ::close(nFd);
            }
            break;
        }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv) {
    FuzzScratch::Initialize(pArgc, pArgv);
    QDir().mkpath(FuzzScratch::Folder() + QStringLiteral("outside"));
    FuzzScratch::WriteFile(QStringLiteral("outside/keep.dcs"), kSentinel);
    CMakeBookCommand makeBook;
    Check(Run(makeBook,
              {FuzzScratch::Folder() + QStringLiteral("book.dcb"), QStringLiteral("--guid"),
               QStringLiteral("4C65786D6F72614465D06F426F6F6B31"), QStringLiteral("--title"),
               QStringLiteral("Farm"), QStringLiteral("--pages"), QStringLiteral("12")}) == 0,
          "make-book makes a book");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    FuzzedDataProvider data(pData, nSize);
    MakeBookFolder(data);
    const QString strRoot = PenRoot();
    const QString strFolder = strRoot + QStringLiteral("USER/CUSTOM/");

    CBooksCommand books;
    Check(Run(books, {QStringLiteral("--pen"), strRoot}) <= 1, "books lists or says why not");

    const QStringList booksBefore = BookFiles(strFolder);
    CRemoveBookCommand removeBook;
    Check(Run(removeBook, {QStringLiteral("--pen"), strRoot, QStringLiteral("--stale")}) <= 1,
          "remove-book --stale removes or says why not");
    Check(BookFiles(strFolder) == booksBefore, "--stale removes no book");
    Check(SentinelIntact(), "remove-book --stale changes nothing outside the pen");

    QStringList args{FuzzScratch::Folder() + QStringLiteral("book.dcb"), QStringLiteral("--pen"),
                     strRoot, QStringLiteral("--yes")};
    const bool bTitle = data.ConsumeBool();
    const QString strTitle = Text(data, 12);
    if (bTitle)
        args << QStringLiteral("--title") << strTitle;
    const int nAdjustments = data.ConsumeIntegralInRange<int>(0, 3);
    for (int i = 0; i < nAdjustments; ++i)
        args << (data.ConsumeBool() ? QStringLiteral("--paper") : QStringLiteral("--shift"))
             << Text(data, 12);
    CInstallBookCommand install;
    const int nExit = Run(install, args);
    Check(nExit >= 0 && nExit <= 2, "install-book exits 0, 1 or 2");
    Check(SentinelIntact(), "install-book changes nothing outside the pen");
    if (nExit == 0 && bTitle) {
        static const QRegularExpression digits(
            QRegularExpression::anchoredPattern(QStringLiteral("[0-9]+")));
        Check(digits.match(strTitle).hasMatch(), "a title number is digits only");
        const int nTitle = strTitle.toInt();
        Check(nTitle >= 1 && nTitle <= 999, "a title number is in range");
        Check(QFile::exists(strFolder + QStringLiteral("%1.dcs").arg(nTitle, 3, 10, QChar(u'0'))),
              "the book is under its title number");
    }
    return 0;
}
