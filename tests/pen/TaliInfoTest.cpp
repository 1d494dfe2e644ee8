#include "pen/TaliInfo.h"
#include "pen/PenList.h"
#include "shared/IniFile.h"
#include "support/OpenCounter.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Pen folders named in TALI_PEN_ROOTS for the time of one test.
class PenFolders : public ::testing::Test {
protected:
    // The slash at the end belongs to a root; the scan returns its roots in this form too.
    QString Root(const QString& strName) const { return m_dir.path() + u'/' + strName + u'/'; }

    QString MakeTestPen(const QString& strName, const PenSettings& settings = {}) {
        const Result made = MakePen(Root(strName), settings);
        EXPECT_TRUE(made) << made.strError.toStdString();
        return Root(strName);
    }

    void UseRoots(const QStringList& roots) {
        qputenv("TALI_PEN_ROOTS", roots.join(u':').toLocal8Bit());
    }

    // m_dir is destroyed only after this, so the folders still exist. The variable has to go
    // before the scan, or the scan would find this test's pens again and leave them in the shared
    // state.
    void TearDown() override {
        qunsetenv("TALI_PEN_ROOTS");
        CTaliInfo::GetTaliDisk();
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(PenFolders, RescanFindsThePenFoldersInOrder) {
    PenSettings first;
    first.strName = QStringLiteral("Reader");
    first.strVersion = QStringLiteral("2.1");
    first.strCheckNum = QStringLiteral("7F3A09C2");
    first.nSpecial = 6;
    const QString strFirst = MakeTestPen(QStringLiteral("first pen"), first);
    const QString strSecond = MakeTestPen(QStringLiteral("second"));
    ASSERT_TRUE(QDir().mkpath(Root(QStringLiteral("not a pen"))));
    ASSERT_TRUE(QDir().mkpath(Root(QStringLiteral("with#hash"))));
    ASSERT_TRUE(MakePen(Root(QStringLiteral("with#hash")), {}));
    UseRoots({strFirst, Root(QStringLiteral("not a pen")), strSecond.chopped(1), strFirst,
              Root(QStringLiteral("with#hash")), m_dir.filePath(QStringLiteral("missing"))});

    CTaliInfo::GetTaliDisk();
    ASSERT_EQ(CTaliInfo::GetTaliCount(), 2);
    EXPECT_EQ(CTaliInfo::GetTaliDiskName(), strFirst + u'#' + strSecond);
    EXPECT_EQ(CTaliInfo::GetPenName(strFirst, 2), QStringLiteral(" Reader"));
    EXPECT_EQ(CTaliInfo::GetVersion(strFirst), QStringLiteral(" (2.1)"));
    EXPECT_EQ(CTaliInfo::GetBookCheckNum(strFirst), QStringLiteral("7F3A09C2"));
    EXPECT_EQ(CTaliInfo::GetSpecial(strFirst), 6);
    EXPECT_EQ(CTaliInfo::GetSpecial(strSecond), 0);
    EXPECT_EQ(CTaliInfo::GetSpecial(Root(QStringLiteral("not a pen"))), -1);
    EXPECT_EQ(CTaliInfo::GetPenName(Root(QStringLiteral("not a pen"))), QString());
    EXPECT_EQ(CTaliInfo::GetBookCheckNum(Root(QStringLiteral("not a pen"))), QString());

    const QList<PenEntry> entries = BuildPenEntries(0);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].strText, strFirst + QStringLiteral(" Reader (2.1)"));
    EXPECT_EQ(entries[0].strRoot, strFirst);
    EXPECT_EQ(entries[1].strText, strSecond + QStringLiteral(" Tali (1.0)"));

    UseRoots({});
    EXPECT_TRUE(BuildPenEntries(0).isEmpty());
    EXPECT_EQ(CTaliInfo::GetTaliCount(), 0);
    EXPECT_EQ(CTaliInfo::GetTaliDiskName(), QString());
}

TEST_F(PenFolders, IdentityNamesAndLanguagesIgnoreLetterCase) {
    const QString strRoot = Root(QStringLiteral("lower"));
    ASSERT_TRUE(WriteTestFile(strRoot + QStringLiteral("talipen.ini"),
                              "[pen]\nname=Reader\nName[1]=點讀筆\nVERSION=3\nSpecial=abc\n"));
    EXPECT_EQ(CTaliInfo::IdentityFile(strRoot), strRoot + QStringLiteral("talipen.ini"));
    EXPECT_EQ(CTaliInfo::GetPenName(strRoot, 1), QStringLiteral(" 點讀筆"));
    EXPECT_EQ(CTaliInfo::GetPenName(strRoot, 2), QStringLiteral(" Reader"));
    EXPECT_EQ(CTaliInfo::GetPenName(strRoot), QStringLiteral(" Reader"));
    EXPECT_EQ(CTaliInfo::GetSpecial(strRoot), 0);

    ASSERT_TRUE(QDir().mkpath(strRoot + QStringLiteral("user/Custom")));
    EXPECT_EQ(BookFolder(strRoot), strRoot + QStringLiteral("user/Custom/"));
    EXPECT_EQ(CTaliInfo::FindOnPen(strRoot, QStringLiteral("USER/CUSTOM/001.das")),
              strRoot + QStringLiteral("user/Custom/001.das"));
    EXPECT_EQ(BookFolder(Root(QStringLiteral("bare"))),
              Root(QStringLiteral("bare")) + QStringLiteral("USER/CUSTOM/"));
}

TEST_F(PenFolders, ModulesAreListedTypedAndSelected) {
    PenSettings settings;
    settings.nSpecial = 9;
    // Each module is written as name:type, with a bar between modules. nCurrent counts from zero,
    // so 1 selects VARUDIRI.
    settings.strModules = QStringLiteral("A:1|VARUDIRI:1|B:2");
    settings.nCurrent = 1;
    const QString strRoot = MakeTestPen(QStringLiteral("modules"), settings);

    QString strList;
    EXPECT_EQ(CTaliInfo::GetModule(strRoot, strList, 0, 0), 1);
    EXPECT_EQ(strList, QStringLiteral("A|VARUDIRI|B"));
    EXPECT_EQ(CTaliInfo::GetModuleIndex(strRoot, 2), QStringLiteral("B"));
    EXPECT_EQ(CTaliInfo::GetModuleIndex(strRoot, 3), QString());
    EXPECT_EQ(CTaliInfo::GetModuleType(QStringLiteral("A")), 1);
    EXPECT_EQ(CTaliInfo::GetModuleType(QStringLiteral("B")), 2);
    // An unknown key gives 2, the same answer as for a module that really has type 2.
    EXPECT_EQ(CTaliInfo::GetModuleType(QStringLiteral("nobody")), 2);

    // SetModule counts from one and GetModule from zero: 3 selects B, which is then reported as 2.
    CTaliInfo::SetModule(strRoot, strList, 3);
    EXPECT_EQ(CTaliInfo::GetModule(strRoot, strList, 0, 1), 2);
    CTaliInfo::SetModule(strRoot, strList, 4); // past the list: nothing changes
    CTaliInfo::SetModule(strRoot, strList, -1);
    EXPECT_EQ(CTaliInfo::GetModule(strRoot, strList, 0, 0), 2);
}

TEST_F(PenFolders, APenWithoutModulesGetsTheDefaultList) {
    PenSettings settings;
    settings.nSpecial = 9;
    const QString strRoot = MakeTestPen(QStringLiteral("plain"), settings);
    QString strList = QStringLiteral("stale");
    EXPECT_EQ(CTaliInfo::GetModule(strRoot, strList, 0, 0), -1);
    EXPECT_EQ(strList, QString());

    CTaliInfo::SetModule(strRoot, QStringLiteral("SWITCH.DAT"), 0);
    EXPECT_EQ(CTaliInfo::GetModule(strRoot, strList, 0, 0), -1)
        << "not yet recorded in the identity";
    CTaliInfo::SetSpecial(strRoot, QString(), QStringLiteral("SWITCH.DAT"));
    EXPECT_EQ(CTaliInfo::GetModule(strRoot, strList, 0, 0), 0);
    EXPECT_EQ(strList, QStringLiteral("GENERAL|VARUDIRI"));
    EXPECT_EQ(CTaliInfo::GetModuleType(CTaliInfo::GetModuleIndex(strRoot, 0)), 0);
    EXPECT_EQ(CTaliInfo::GetModuleType(CTaliInfo::GetModuleIndex(strRoot, 1)), 1);
    EXPECT_EQ(CTaliInfo::GetSpecial(strRoot), 9);

    // A second set-up leaves the user's choice alone.
    CTaliInfo::SetModule(strRoot, strList, 2);
    CTaliInfo::SetModule(strRoot, QStringLiteral("SWITCH.DAT"), 0);
    EXPECT_EQ(CTaliInfo::GetModule(strRoot, strList, 0, 0), 1);
}

TEST_F(PenFolders, AModuleFileOutsideThePenIsIgnored) {
    const QString strRoot = MakeTestPen(QStringLiteral("escape"));
    ASSERT_TRUE(WriteTestFile(m_dir.filePath(QStringLiteral("outside.dat")),
                              "[Modules]\nCount=1\nName[0]=X\n"));
    CTaliInfo::SetSpecial(strRoot, QString(), QStringLiteral("../outside.dat"));
    QString strList;
    EXPECT_EQ(CTaliInfo::GetModule(strRoot, strList, 0, 0), -1);
    EXPECT_EQ(strList, QString());
}

TEST_F(PenFolders, AnIdentityFileOverTheSizeLimitIsNoPen) {
    // "[Pen]", "Name=Big", then filler to exactly nSize bytes.
    auto sized = [](qint64 nSize) {
        QByteArray bytes("[Pen]\r\nName=Big\r\nX=");
        bytes += QByteArray(nSize - bytes.size() - 2, 'x') + "\r\n";
        return bytes;
    };
    const QString strAt = Root(QStringLiteral("at limit"));
    const QString strOver = Root(QStringLiteral("over limit"));
    ASSERT_TRUE(
        WriteTestFile(strAt + QStringLiteral("TALIPEN.INI"), sized(CIniFile::kMaxFileBytes)));
    ASSERT_TRUE(
        WriteTestFile(strOver + QStringLiteral("TALIPEN.INI"), sized(CIniFile::kMaxFileBytes + 1)));
    UseRoots({strAt, strOver});

    EXPECT_EQ(CTaliInfo::ScanPenRoots(), QStringList{strAt});
    const QList<PenEntry> entries = BuildPenEntries(2);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].strText, strAt + QStringLiteral(" Big"));
    EXPECT_EQ(CTaliInfo::IdentityFile(strOver), QString());
    EXPECT_EQ(CTaliInfo::GetSpecial(strOver), -1);
    EXPECT_EQ(CTaliInfo::GetPenName(strOver), QString());
}

TEST_F(PenFolders, EachUseReadsTheIdentityFileOnce) {
    PenSettings settings;
    settings.nSpecial = 9;
    settings.strModules = QStringLiteral("A:1|B:2");
    const QString strRoot = MakeTestPen(QStringLiteral("counted"), settings);
    UseRoots({strRoot});
    COpenCounter identity(CTaliInfo::IdentityFile(strRoot));
    // Without a working watch the counts below would mean nothing, so the test stops here.
    ASSERT_TRUE(identity.IsWatching());
    QString strList;
    const struct {
        const char* pUse;
        std::function<void()> use;
    } uses[] = {
        {"pen list", [] { BuildPenEntries(0); }},
        {"pen list without language", [] { BuildPenEntries(-1); }},
        {"check value", [&] { CTaliInfo::GetBookCheckNum(strRoot); }},
        {"mode class", [&] { CTaliInfo::GetSpecial(strRoot); }},
        {"module listing", [&] { CTaliInfo::GetModule(strRoot, strList, 0, 0); }},
        {"module key", [&] { CTaliInfo::GetModuleIndex(strRoot, 1); }},
    };
    for (const auto& u : uses) {
        SCOPED_TRACE(u.pUse);
        // Opens starts again from zero with each call. This one discards what was counted before,
        // so the next tells the opens of this use alone.
        identity.Opens();
        u.use();
        EXPECT_EQ(identity.Opens(), 1);
    }
}

TEST_F(PenFolders, ModuleLookupsInALongListFollowTheFileRules) {
    // 256 modules read of Count=300, with the quirks a maker's file may have: a name given twice
    // (the first counts), keys in other letter cases, a missing key (the name stands in), a
    // missing type (2), a missing name, and entries past the 256 that are read.
    QByteArray text = "[Modules]\r\nCount=300\r\nCurrent=200\r\n";
    for (int i = 0; i < 300; ++i) {
        const QByteArray n = QByteArray::number(i);
        if (i == 9)
            continue; // no name, key or type
        if (i == 3)
            text += "Name[3]=FIRST3\r\n";
        text += (i == 7 ? "name[" : "Name[") + n + "]=M" + n + "\r\n";
        if (i != 5)
            text += (i == 8 ? "KEY[" : "Key[") + n + "]=K" + n + "\r\n";
        if (i != 6)
            text += "Type[" + n + "]=" + QByteArray::number(i % 2) + "\r\n";
    }
    text += "[Other]\r\nName[0]=NOT A MODULE\r\n";
    PenSettings settings;
    settings.nSpecial = 9;
    settings.strModules = QStringLiteral("A:1");
    const QString strRoot = MakeTestPen(QStringLiteral("long list"), settings);
    ASSERT_TRUE(WriteTestFile(strRoot + QStringLiteral("SWITCH.DAT"), text));

    QString strList;
    EXPECT_EQ(CTaliInfo::GetModule(strRoot, strList, 0, 0), 200);
    const QStringList names = strList.split(u'|');
    ASSERT_EQ(names.size(), 256);
    const struct {
        int nPosition;
        const char* pName;
        const char* pKey;
        int nType;
    } cases[] = {
        {0, "M0", "K0", 0},       {1, "M1", "K1", 1},    {3, "FIRST3", "K3", 1},
        {5, "M5", "M5", 1},       {6, "M6", "K6", 2},    {7, "M7", "K7", 1},
        {8, "M8", "K8", 0},       {9, "", "", 2},        {254, "M254", "K254", 0},
        {255, "M255", "K255", 1}, {256, nullptr, "", 2}, {-1, nullptr, "", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nPosition);
        if (c.pName) {
            EXPECT_EQ(names[c.nPosition], QString::fromLatin1(c.pName));
        }
        EXPECT_EQ(CTaliInfo::GetModuleIndex(strRoot, c.nPosition), QString::fromLatin1(c.pKey));
        if (*c.pKey) {
            EXPECT_EQ(CTaliInfo::GetModuleType(QString::fromLatin1(c.pKey)), c.nType);
        }
    }
    EXPECT_EQ(CTaliInfo::GetModuleType(QStringLiteral("M256")), 2) << "past the 256 read";
    EXPECT_EQ(CTaliInfo::GetModuleType(QStringLiteral("NOT A MODULE")), 2);
}
