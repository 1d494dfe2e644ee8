#include "PenList.h"
#include "TaliInfo.h"
#include "TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Pen folders named in TALI_PEN_ROOTS for the time of one test.
class PenFolders : public ::testing::Test {
protected:
    QString Root(const QString& strName) const { return m_dir.path() + u'/' + strName + u'/'; }

    QString MakeTestPen(const QString& strName, const PenSettings& settings = {}) {
        QString strError;
        EXPECT_TRUE(MakePen(Root(strName), settings, &strError)) << strError.toStdString();
        return Root(strName);
    }

    void UseRoots(const QStringList& roots) { qputenv("TALI_PEN_ROOTS", roots.join(u':').toLocal8Bit()); }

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
    ASSERT_TRUE(MakePen(Root(QStringLiteral("with#hash")), {}, nullptr));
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
    EXPECT_EQ(BookFolder(Root(QStringLiteral("bare"))), Root(QStringLiteral("bare")) + QStringLiteral("USER/CUSTOM/"));
}

TEST_F(PenFolders, ModulesAreListedTypedAndSelected) {
    PenSettings settings;
    settings.nSpecial = 9;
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
    EXPECT_EQ(CTaliInfo::GetModuleType(QStringLiteral("nobody")), 2);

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
    EXPECT_EQ(CTaliInfo::GetModule(strRoot, strList, 0, 0), -1) << "not yet recorded in the identity";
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
    ASSERT_TRUE(WriteTestFile(m_dir.filePath(QStringLiteral("outside.dat")), "[Modules]\nCount=1\nName[0]=X\n"));
    CTaliInfo::SetSpecial(strRoot, QString(), QStringLiteral("../outside.dat"));
    QString strList;
    EXPECT_EQ(CTaliInfo::GetModule(strRoot, strList, 0, 0), -1);
    EXPECT_EQ(strList, QString());
}
