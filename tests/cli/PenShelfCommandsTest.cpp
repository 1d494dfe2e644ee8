// lexmora-cli books --json, copy-book, backup-book and clean-pen, run as processes on pen folders.
#include "pen/Mirvane.h"
#include "pen/PenList.h"
#include "support/CliRun.h"
#include "support/TestFiles.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kGuid = QStringLiteral("0123456789abcdefABCDEF0123456789");

class PenShelfCommandsTest : public ::testing::Test {
protected:
    QString Path(const QString& strName) const { return m_dir.path() + u'/' + strName; }
    QString Project() const { return Path(QStringLiteral("Book/Book.lmp")); }
    QString Book() const { return Path(QStringLiteral("book.dcb")); }

    void SetUp() override {
        ASSERT_TRUE(WriteTestFile(Project(), "[CONFIG]\r\nBOOKNAME=My Book\r\n"));
        ASSERT_TRUE(WriteTestFile(Path(QStringLiteral("Book/00001.mp3")), PatternBytes(3000, 1)));
        ASSERT_TRUE(WriteTestFile(Path(QStringLiteral("Book/title.mp3")), PatternBytes(300, 3)));
        ASSERT_TRUE(CMirvane::WriteCoordinateBook(
            Book(), kGuid, {QString(), QString(), QStringLiteral("DCBMaths")},
            QStringLiteral("2024-03-01"), 3, 100));
    }

    // A pen folder with the check value given; its root ends with "/".
    QString MakeTestPen(const QString& strName, const QString& strCheck) {
        PenSettings settings;
        settings.strCheckNum = strCheck;
        const Result made = MakePen(Path(strName), settings);
        EXPECT_TRUE(made) << made.strError.toStdString();
        return Path(strName) + u'/';
    }

    static QString Custom(const QString& strRoot, const QString& strName = {}) {
        return strRoot + QStringLiteral("USER/CUSTOM/") + strName;
    }

    // Package 001 and coordinate book 003, installed as a user installs them.
    void InstallBoth(const QString& strRoot) {
        const CliRun package =
            RunCli({QStringLiteral("install"), Project(), QStringLiteral("--pen"), strRoot,
                    QStringLiteral("--title"), QStringLiteral("1")});
        ASSERT_EQ(package.nExit, 0) << package.strErr.toStdString();
        const CliRun book = RunCli({QStringLiteral("install-book"), Book(), QStringLiteral("--pen"),
                                    strRoot, QStringLiteral("--title"), QStringLiteral("3")});
        ASSERT_EQ(book.nExit, 0) << book.strErr.toStdString();
    }

    // Everything under strRoot, folders too, relative and sorted.
    static QStringList Tree(const QString& strRoot) {
        QStringList entries;
        QDirIterator it(strRoot,
                        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            entries.append(QDir(strRoot).relativeFilePath(it.next()));
        entries.sort();
        return entries;
    }

    static QJsonObject ParseJson(const QString& strOut) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(strOut.toUtf8(), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
        EXPECT_TRUE(document.isObject());
        return document.object();
    }

    QTemporaryDir m_dir;
};

} // namespace

// Each file named like a book gets its state, each piece of junk its place in the clean-up, and
// the text says the same as the JSON.
TEST_F(PenShelfCommandsTest, BooksGivesEveryBookItsStateAndTheCleanUpItsItems) {
    const QString strRoot = MakeTestPen(QStringLiteral("pen"), QStringLiteral("C0FFEE"));
    InstallBoth(strRoot);
    const QString strPackage = Custom(strRoot, QStringLiteral("001.das"));
    ASSERT_TRUE(QFile::copy(strPackage, Custom(strRoot, QStringLiteral("1.das"))));
    ASSERT_TRUE(QDir().mkpath(strRoot + QStringLiteral("books")));
    ASSERT_TRUE(QFile::copy(strPackage, strRoot + QStringLiteral("books/007.das")));
    ASSERT_TRUE(WriteTestFile(Custom(strRoot, QStringLiteral("005.das")), PatternBytes(2000, 5)));
    ASSERT_TRUE(WriteTestFile(Custom(strRoot, QStringLiteral(".002.das.abc123")), "abcdef"));
    // A book-like name in the trash is the trash's, no misplaced book.
    ASSERT_TRUE(
        WriteTestFile(strRoot + QStringLiteral(".Trash-1000/files/old.das"), PatternBytes(40, 6)));
    ASSERT_TRUE(WriteTestFile(strRoot + QStringLiteral("._x"), "resource"));
    ASSERT_TRUE(WriteTestFile(Custom(strRoot, QStringLiteral("._001.das")), "resource fork"));
    ASSERT_TRUE(WriteTestFile(strRoot + QStringLiteral(".DS_Store"), "index"));
    ASSERT_TRUE(WriteTestFile(strRoot + QStringLiteral("notes.txt"), "not a book"));

    const CliRun run = RunCli(
        {QStringLiteral("books"), QStringLiteral("--pen"), strRoot, QStringLiteral("--json")});
    ASSERT_EQ(run.nExit, 0) << run.strErr.toStdString();
    const QJsonObject listing = ParseJson(run.strOut);
    EXPECT_EQ(listing[QStringLiteral("pen")].toString(), strRoot);
    EXPECT_EQ(listing[QStringLiteral("bookFolder")].toString(), QStringLiteral("USER/CUSTOM/"));
    EXPECT_EQ(listing[QStringLiteral("checkValue")].toString(), QStringLiteral("C0FFEE"));

    const struct {
        const char* pPath;
        const char* pKind;
        int nTitle;
        const char* pName;
        const char* pPrepared; // nullptr: null
        const char* pState;
    } books[] = {
        {"USER/CUSTOM/1.das", "package", 0, "My Book", "this pen", "unseen"},
        {"USER/CUSTOM/001.das", "package", 1, "My Book", "this pen", "whole"},
        {"USER/CUSTOM/005.das", "package", 5, "", nullptr, "damaged"},
        {"USER/CUSTOM/003.dcs", "coordinate book", 3, "Maths", "this pen", "whole"},
        {"books/007.das", "package", 7, "My Book", "this pen", "unseen"},
        {"USER/CUSTOM/.002.das.abc123", "package", 0, "", nullptr, "leftover"},
    };
    const QJsonArray listed = listing[QStringLiteral("books")].toArray();
    ASSERT_EQ(listed.size(), std::size(books)) << run.strOut.toStdString();
    qint64 nBookBytes = 0;
    for (qsizetype i = 0; i < listed.size(); ++i) {
        const auto& expected = books[i];
        SCOPED_TRACE(expected.pPath);
        const QJsonObject book = listed[i].toObject();
        const QString strPath = QString::fromLatin1(expected.pPath);
        const QFileInfo file(strRoot + strPath);
        EXPECT_EQ(book[QStringLiteral("path")].toString(), strPath);
        EXPECT_EQ(book[QStringLiteral("file")].toString(), file.fileName());
        EXPECT_EQ(book[QStringLiteral("kind")].toString(), QLatin1String(expected.pKind));
        EXPECT_EQ(book[QStringLiteral("title")].toInt(-1), expected.nTitle);
        EXPECT_EQ(book[QStringLiteral("name")].toString(), QLatin1String(expected.pName));
        EXPECT_EQ(book[QStringLiteral("size")].toInteger(-1), file.size());
        EXPECT_EQ(book[QStringLiteral("prepared")],
                  expected.pPrepared ? QJsonValue(QLatin1String(expected.pPrepared))
                                     : QJsonValue(QJsonValue::Null));
        EXPECT_EQ(book[QStringLiteral("state")].toString(), QLatin1String(expected.pState));
        const bool bExplained =
            book[QStringLiteral("state")].toString() == QLatin1String("unseen") ||
            book[QStringLiteral("state")].toString() == QLatin1String("damaged");
        EXPECT_EQ(book[QStringLiteral("reason")].toString().isEmpty(), !bExplained);
        const QDateTime modified =
            QDateTime::fromString(book[QStringLiteral("modified")].toString(), Qt::ISODate);
        EXPECT_EQ(modified.toSecsSinceEpoch(), file.lastModified().toSecsSinceEpoch());
        if (book[QStringLiteral("state")].toString() != QLatin1String("leftover"))
            nBookBytes += file.size();
    }

    const struct {
        const char* pPath;
        qint64 nBytes;
        bool bFolder;
        const char* pKind;
    } cleanUp[] = {
        {".DS_Store", 5, false, "desktop file"},
        {".Trash-1000", 40, true, "desktop file"},
        {"._x", 8, false, "desktop file"},
        {"USER/CUSTOM/.002.das.abc123", 6, false, "install leftover"},
        {"USER/CUSTOM/._001.das", 13, false, "desktop file"},
    };
    const QJsonArray items = listing[QStringLiteral("cleanUp")].toArray();
    ASSERT_EQ(items.size(), std::size(cleanUp)) << run.strOut.toStdString();
    qint64 nCleanUpBytes = 0;
    for (qsizetype i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(cleanUp[i].pPath);
        const QJsonObject item = items[i].toObject();
        EXPECT_EQ(item[QStringLiteral("path")].toString(), QLatin1String(cleanUp[i].pPath));
        EXPECT_EQ(item[QStringLiteral("bytes")].toInteger(-1), cleanUp[i].nBytes);
        EXPECT_EQ(item[QStringLiteral("folder")].toBool(!cleanUp[i].bFolder), cleanUp[i].bFolder);
        EXPECT_EQ(item[QStringLiteral("kind")].toString(), QLatin1String(cleanUp[i].pKind));
        nCleanUpBytes += cleanUp[i].nBytes;
    }

    const QJsonObject room = listing[QStringLiteral("room")].toObject();
    EXPECT_EQ(room[QStringLiteral("books")].toInteger(-1), nBookBytes);
    EXPECT_EQ(room[QStringLiteral("cleanUp")].toInteger(-1), nCleanUpBytes);
    EXPECT_GT(room[QStringLiteral("total")].toInteger(), 0);
    // What the file system keeps for its owner is neither free nor anybody's files.
    EXPECT_LE(room[QStringLiteral("books")].toInteger() +
                  room[QStringLiteral("other")].toInteger() +
                  room[QStringLiteral("free")].toInteger(),
              room[QStringLiteral("total")].toInteger());

    // The text: a book where the pen does not look is named by its path, and every line ends with
    // the state and the reason the JSON gives.
    const CliRun text = RunCli({QStringLiteral("books"), QStringLiteral("--pen"), strRoot});
    ASSERT_EQ(text.nExit, 0) << text.strErr.toStdString();
    const QStringList lines = text.strOut.split(u'\n');
    const qint64 nPackage = QFileInfo(strPackage).size();
    const QString strReason1 = listed[0].toObject()[QStringLiteral("reason")].toString();
    const QString strReason7 = listed[4].toObject()[QStringLiteral("reason")].toString();
    for (const QString& strLine :
         {QStringLiteral("USER/CUSTOM/1.das\tpackage\tMy Book\t%1 bytes\tprepared for this "
                         "pen\tnot seen by the pen: %2")
              .arg(nPackage)
              .arg(strReason1),
          QStringLiteral("books/007.das\tpackage\tMy Book\t%1 bytes\tprepared for this pen\tnot "
                         "seen by the pen: %2")
              .arg(nPackage)
              .arg(strReason7),
          QStringLiteral("001\tpackage\tMy Book\t%1 bytes\tprepared for this pen\twhole")
              .arg(nPackage),
          QStringLiteral("clean-up would free %1 bytes:").arg(nCleanUpBytes),
          QStringLiteral(".Trash-1000/\t40 bytes")})
        EXPECT_TRUE(lines.contains(strLine)) << strLine.toStdString() << "\nin\n"
                                             << text.strOut.toStdString();
}

// A copy onto another pen is that pen's book: prepared for its check value under the title it
// got, and otherwise the original byte for byte (a coordinate book with its page table).
TEST_F(PenShelfCommandsTest, CopyBookPreparesTheCopyForTheOtherPen) {
    const QString strFrom = MakeTestPen(QStringLiteral("from"), QStringLiteral("C0FFEE"));
    const QString strTo = MakeTestPen(QStringLiteral("to"), QStringLiteral("BEEF"));
    InstallBoth(strFrom);
    const struct {
        QStringList args;
        const char* pOriginal;
        const char* pCopy;
        int nTitle;
    } cases[] = {
        {{QStringLiteral("1")}, "001.das", "001.das", 1}, // the first free number
        {{QStringLiteral("3"), QStringLiteral("--coordinate"), QStringLiteral("--title"),
          QStringLiteral("7")},
         "003.dcs",
         "007.dcs",
         7},
        {{QStringLiteral("1"), QStringLiteral("--title=42")}, "001.das", "042.das", 42},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pCopy);
        const QString strOriginal = Custom(strFrom, QLatin1String(c.pOriginal));
        const QString strCopy = Custom(strTo, QLatin1String(c.pCopy));
        const QByteArray original = ReadTestFile(strOriginal);
        const CliRun run = RunCli(QStringList{QStringLiteral("copy-book"), QStringLiteral("--from"),
                                              strFrom, QStringLiteral("--to"), strTo} +
                                  c.args);
        ASSERT_EQ(run.nExit, 0) << run.strErr.toStdString();
        EXPECT_TRUE(run.strOut.endsWith(QStringLiteral("\ninstalled as USER/CUSTOM/") +
                                        QLatin1String(c.pCopy) + QStringLiteral(" on ") + strTo +
                                        u'\n'))
            << run.strOut.toStdString();
        const CliRun verified = RunCli(
            {QStringLiteral("verify-book"), strCopy, QStringLiteral("--against"), strOriginal});
        EXPECT_EQ(verified.nExit, 0) << verified.strErr.toStdString();
        const std::optional<PreparedFor> prepared = CMirvane::GetPreparedFor(strCopy);
        ASSERT_TRUE(prepared);
        EXPECT_EQ(prepared->strCheckNum, QStringLiteral("BEEF"));
        EXPECT_EQ(prepared->nTitleNumber, c.nTitle);
        EXPECT_EQ(CMirvane::GetRuvareBookPageInfo(strCopy),
                  CMirvane::GetRuvareBookPageInfo(strOriginal));
        EXPECT_EQ(ReadTestFile(strOriginal), original);
    }
    EXPECT_EQ(QDir(Custom(strTo)).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("001.das"), QStringLiteral("007.dcs"),
                           QStringLiteral("042.das")}));
}

// What is on the other pen under the name stays, byte for byte, without --yes; arguments that
// name no book, or no title number left, copy nothing.
TEST_F(PenShelfCommandsTest, CopyBookReplacesOnlyWithYesAndRefusesWhatItCannotDo) {
    const QString strFrom = MakeTestPen(QStringLiteral("from"), QStringLiteral("C0FFEE"));
    const QString strTo = MakeTestPen(QStringLiteral("to"), QStringLiteral("BEEF"));
    const QString strFull = MakeTestPen(QStringLiteral("full"), QStringLiteral("BEEF"));
    InstallBoth(strFrom);
    const QString strTaken = Custom(strTo, QStringLiteral("002.das"));
    const QByteArray taken = PatternBytes(20000, 7);
    ASSERT_TRUE(WriteTestFile(strTaken, taken));
    for (int n = 1; n <= 90; ++n)
        ASSERT_TRUE(WriteTestFile(
            Custom(strFull, QStringLiteral("%1.das").arg(n, 3, 10, QLatin1Char('0'))), "taken"));
    const QStringList fullBefore = Tree(strFull);

    const QString strNotAPen = Path(QStringLiteral("nothing"));
    ASSERT_TRUE(QDir().mkpath(strNotAPen));
    const struct {
        QStringList args; // after copy-book
        int nExit;
        QString strError; // in standard error; empty: not checked
    } cases[] = {
        {{QStringLiteral("--from"), strFrom, QStringLiteral("1"), QStringLiteral("--to"), strTo,
          QStringLiteral("--title"), QStringLiteral("2")},
         1,
         QStringLiteral("(use --yes to replace it)\n")},
        {{QStringLiteral("--from"), strFrom, QStringLiteral("1"), QStringLiteral("--to"), strFull},
         1,
         QStringLiteral(" is taken on the pen at ") + strFull},
        {{QStringLiteral("--from"), strFrom, QStringLiteral("9"), QStringLiteral("--to"), strTo},
         1,
         QStringLiteral("there is no package 009.das on the pen at ") + strFrom},
        {{QStringLiteral("--from"), strFrom, QStringLiteral("3"), QStringLiteral("--to"), strTo},
         1,
         QStringLiteral("there is no package 003.das")},
        {{QStringLiteral("--from"), strFrom, QStringLiteral("1"), QStringLiteral("--to"), strFrom,
          QStringLiteral("--title"), QStringLiteral("1"), QStringLiteral("--yes")},
         1,
         QStringLiteral("is the very book to copy")},
        {{QStringLiteral("--from"), strFrom, QStringLiteral("1"), QStringLiteral("--to"),
          strNotAPen},
         1,
         QStringLiteral("no pen there")},
        {{QStringLiteral("--from"), strFrom, QStringLiteral("1")}, 2, {}},
        {{QStringLiteral("--to"), strTo, QStringLiteral("1")}, 2, {}},
        {{QStringLiteral("--from"), strFrom, QStringLiteral("--to"), strTo}, 2, {}},
        {{QStringLiteral("--from"), strFrom, QStringLiteral("101"), QStringLiteral("--to"), strTo},
         2,
         {}},
        {{QStringLiteral("--from"), strFrom, QStringLiteral("1000"), QStringLiteral("--coordinate"),
          QStringLiteral("--to"), strTo},
         2,
         {}},
        {{QStringLiteral("--from"), strFrom, QStringLiteral("1"), QStringLiteral("--to"), strTo,
          QStringLiteral("--title"), QStringLiteral("0")},
         2,
         {}},
        {{QStringLiteral("--from"), strFrom, QStringLiteral("1"), QStringLiteral("--to"), strTo,
          QStringLiteral("--title"), QStringLiteral("101")},
         2,
         {}},
        {{QStringLiteral("--from"), strFrom, QStringLiteral("1"), QStringLiteral("2"),
          QStringLiteral("--to"), strTo},
         2,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const CliRun run = RunCli(QStringList{QStringLiteral("copy-book")} + c.args);
        EXPECT_EQ(run.nExit, c.nExit) << run.strErr.toStdString();
        EXPECT_TRUE(run.strErr.contains(c.strError)) << run.strErr.toStdString();
        EXPECT_EQ(Tree(Custom(strTo)), QStringList{QStringLiteral("002.das")});
        EXPECT_EQ(ReadTestFile(strTaken), taken);
    }
    EXPECT_EQ(Tree(strFull), fullBefore);

    const CliRun replaced =
        RunCli({QStringLiteral("copy-book"), QStringLiteral("--from"), strFrom, QStringLiteral("1"),
                QStringLiteral("--to"), strTo, QStringLiteral("--title"), QStringLiteral("2"),
                QStringLiteral("--yes")});
    ASSERT_EQ(replaced.nExit, 0) << replaced.strErr.toStdString();
    const CliRun verified =
        RunCli({QStringLiteral("verify-book"), strTaken, QStringLiteral("--against"),
                Custom(strFrom, QStringLiteral("001.das"))});
    EXPECT_EQ(verified.nExit, 0) << verified.strErr.toStdString();
    EXPECT_EQ(Tree(Custom(strTo)), QStringList{QStringLiteral("002.das")});
}

// A backup is the book byte for byte, an earlier file under its name replaced; the book itself is
// never written over.
TEST_F(PenShelfCommandsTest, BackupBookCopiesTheBookByteForByte) {
    const QString strRoot = MakeTestPen(QStringLiteral("pen"), QStringLiteral("C0FFEE"));
    InstallBoth(strRoot);
    const QString strOld = Path(QStringLiteral("old backup.dcs"));
    ASSERT_TRUE(WriteTestFile(strOld, PatternBytes(9000, 8)));
    const struct {
        QStringList args;
        QString strBook;
        QString strTarget;
    } cases[] = {
        {{QStringLiteral("1")},
         QStringLiteral("USER/CUSTOM/001.das"),
         Path(QStringLiteral("backup.das"))},
        {{QStringLiteral("003"), QStringLiteral("--coordinate")},
         QStringLiteral("USER/CUSTOM/003.dcs"),
         strOld},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.strBook.toStdString());
        const QByteArray book = ReadTestFile(strRoot + c.strBook);
        ASSERT_FALSE(book.isEmpty());
        const CliRun run =
            RunCli(QStringList{QStringLiteral("backup-book"), QStringLiteral("--pen"), strRoot,
                               QStringLiteral("-o"), c.strTarget} +
                   c.args);
        ASSERT_EQ(run.nExit, 0) << run.strErr.toStdString();
        EXPECT_EQ(run.strOut, QStringLiteral("copied %1 to %2 (%3 bytes), read back\n")
                                  .arg(c.strBook, c.strTarget)
                                  .arg(book.size()));
        EXPECT_EQ(ReadTestFile(c.strTarget), book);
    }

    const QStringList before = Tree(strRoot);
    const QByteArray package = ReadTestFile(Custom(strRoot, QStringLiteral("001.das")));
    const struct {
        QStringList args;
        int nExit;
    } refused[] = {
        {{QStringLiteral("1"), QStringLiteral("-o"), Custom(strRoot, QStringLiteral("001.das"))},
         1},
        {{QStringLiteral("9"), QStringLiteral("-o"), Path(QStringLiteral("nine.das"))}, 1},
        {{QStringLiteral("1"), QStringLiteral("-o"), m_dir.path()}, 1},
        {{QStringLiteral("1")}, 2},
        {{QStringLiteral("101"), QStringLiteral("-o"), Path(QStringLiteral("x.das"))}, 2},
        {{QStringLiteral("-o"), Path(QStringLiteral("x.das"))}, 2},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const CliRun run = RunCli(
            QStringList{QStringLiteral("backup-book"), QStringLiteral("--pen"), strRoot} + c.args);
        EXPECT_EQ(run.nExit, c.nExit) << run.strErr.toStdString();
        EXPECT_TRUE(run.strOut.isEmpty()) << run.strOut.toStdString();
        EXPECT_FALSE(run.strErr.isEmpty());
    }
    EXPECT_EQ(Tree(strRoot), before);
    EXPECT_EQ(ReadTestFile(Custom(strRoot, QStringLiteral("001.das"))), package);
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("nine.das"))));
}

// Without --yes the clean-up is a list and the pen stays as it is; with it exactly the listed
// junk and leftovers go, and books, other files and misplaced books stay.
TEST_F(PenShelfCommandsTest, CleanPenRemovesOnlyWhatItLists) {
    const QString strRoot = MakeTestPen(QStringLiteral("pen"), QStringLiteral("C0FFEE"));
    InstallBoth(strRoot);
    const struct {
        const char* pPath;
        QByteArray bytes;
    } junk[] = {
        {".Trash-1000/files/old.das", PatternBytes(40, 1)},
        {".Trash-1000/info/old.das.trashinfo", "[Trash Info]"},
        {"._x", "resource"},
        {".DS_Store", "index"},
        {"pictures/Thumbs.db", "thumbnails"},
        {"USER/CUSTOM/.002.das.abc123", "abcdef"},
        {"USER/CUSTOM/.004.dcs.xyz.tmp", "xyz123"},
    };
    for (const auto& j : junk)
        ASSERT_TRUE(WriteTestFile(strRoot + QLatin1String(j.pPath), j.bytes));
    ASSERT_TRUE(WriteTestFile(strRoot + QStringLiteral("notes.txt"), "mine"));
    ASSERT_TRUE(WriteTestFile(strRoot + QStringLiteral("pictures/cat.png"), "a cat"));
    ASSERT_TRUE(QFile::copy(Custom(strRoot, QStringLiteral("001.das")),
                            strRoot + QStringLiteral("pictures/005.das")));
    const QStringList before = Tree(strRoot);

    const QString strListed = QStringLiteral(
        ".DS_Store\t5 bytes\tdesktop file\n"
        ".Trash-1000/\t52 bytes\tdesktop file\n"
        "._x\t8 bytes\tdesktop file\n"
        "USER/CUSTOM/.002.das.abc123\t6 bytes\tinstall leftover\n"
        "USER/CUSTOM/.004.dcs.xyz.tmp\t6 bytes\tinstall leftover\n"
        "pictures/Thumbs.db\t10 bytes\tdesktop file\n"
        "a clean-up would free 87 bytes (6 items); nothing was removed (--yes removes them)\n");
    const CliRun listed = RunCli({QStringLiteral("clean-pen"), QStringLiteral("--pen"), strRoot});
    EXPECT_EQ(listed.nExit, 0) << listed.strErr.toStdString();
    EXPECT_EQ(listed.strOut, strListed);
    EXPECT_EQ(Tree(strRoot), before);

    const CliRun cleaned = RunCli(
        {QStringLiteral("clean-pen"), QStringLiteral("--pen"), strRoot, QStringLiteral("--yes")});
    EXPECT_EQ(cleaned.nExit, 0) << cleaned.strErr.toStdString();
    EXPECT_EQ(cleaned.strOut, QStringLiteral("removed .DS_Store\n"
                                             "removed .Trash-1000/\n"
                                             "removed ._x\n"
                                             "removed USER/CUSTOM/.002.das.abc123\n"
                                             "removed USER/CUSTOM/.004.dcs.xyz.tmp\n"
                                             "removed pictures/Thumbs.db\n"
                                             "freed 87 bytes\n"));
    EXPECT_TRUE(cleaned.strErr.isEmpty()) << cleaned.strErr.toStdString();
    QStringList expected = before;
    expected.removeIf([](const QString& strPath) {
        return strPath.startsWith(QLatin1String(".Trash-1000")) ||
               strPath == QLatin1String("._x") || strPath == QLatin1String(".DS_Store") ||
               strPath == QLatin1String("pictures/Thumbs.db") ||
               strPath == QLatin1String("USER/CUSTOM/.002.das.abc123") ||
               strPath == QLatin1String("USER/CUSTOM/.004.dcs.xyz.tmp");
    });
    EXPECT_EQ(before.size() - expected.size(), std::size(junk) + 3); // the trash's three folders
    EXPECT_EQ(Tree(strRoot), expected);
    EXPECT_EQ(ReadTestFile(strRoot + QStringLiteral("notes.txt")), QByteArray("mine"));
    for (const char* pBook : {"USER/CUSTOM/001.das", "USER/CUSTOM/003.dcs"}) {
        const CliRun verified =
            RunCli({QStringLiteral("verify-book"), strRoot + QLatin1String(pBook)});
        EXPECT_EQ(verified.nExit, 0) << pBook << ": " << verified.strErr.toStdString();
    }

    const CliRun again = RunCli(
        {QStringLiteral("clean-pen"), QStringLiteral("--pen"), strRoot, QStringLiteral("--yes")});
    EXPECT_EQ(again.nExit, 0);
    EXPECT_EQ(again.strOut, QStringLiteral("nothing to clean up on the pen\n"));
    const CliRun none =
        RunCli({QStringLiteral("clean-pen"), QStringLiteral("--pen"), m_dir.path()});
    EXPECT_EQ(none.nExit, 1);
    EXPECT_EQ(RunCli({QStringLiteral("clean-pen")}).nExit, 2);
    EXPECT_EQ(RunCli({QStringLiteral("clean-pen"), QStringLiteral("--pen"), strRoot,
                      QStringLiteral("extra")})
                  .nExit,
              2);
}
