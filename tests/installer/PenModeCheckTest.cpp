#include "installer/PenModeCheck.h"
#include "pen/TaliInfo.h"
#include "shared/IniFile.h"
#include "support/BookFixtures.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kNoPlainPen = QStringLiteral("No support Common Reading Pen!");
const QString kGeneralMode = QStringLiteral("Do not support the general mode of installation!");

class PenModeCheckTest : public ::testing::Test {
protected:
    QString Root() const { return m_dir.path() + QStringLiteral("/pen/"); }
    QString ModuleList() const { return Root() + QStringLiteral("SWITCH.DAT"); }
    int CurrentModule() const {
        return ParseLeadingInt(ReadProfileString(
            QStringLiteral("Modules"), QStringLiteral("Current"), QString(), ModuleList()));
    }

    QTemporaryDir m_dir;
    CPenModeCheck m_check;
};

} // namespace

TEST_F(PenModeCheckTest, PensWithoutModuleChoiceTakeTheBookAsTheyAre) {
    for (int nSpecial : {0, 1, 2, 6}) {
        SCOPED_TRACE(nSpecial);
        ASSERT_TRUE(MakeTestPen(Root(), nSpecial));
        // The whole identity file is kept from before the check, so a rewrite of a single byte
        // shows up in the comparison below.
        const QByteArray identity = ReadTestFile(CTaliInfo::IdentityFile(Root()));
        const PenModeView view = m_check.CheckPenMode(Root());
        EXPECT_EQ(view.modes, QStringList({QStringLiteral("Default")}));
        EXPECT_EQ(view.nSelected, 0);
        EXPECT_TRUE(view.bInstallEnabled);
        EXPECT_EQ(view.strStatus, QString());
        // No module call: nothing on the pen changes.
        EXPECT_FALSE(QFile::exists(ModuleList()));
        EXPECT_EQ(ReadTestFile(CTaliInfo::IdentityFile(Root())), identity);
        PenModeView chosen = view;
        // False tells the caller that there was no module to switch; the view stays as
        // CheckPenMode left it.
        EXPECT_FALSE(m_check.ModeChosen(Root(), 0, chosen));
        EXPECT_TRUE(chosen.bInstallEnabled);
    }
}

TEST_F(PenModeCheckTest, PlainReadingPenIsRefused) {
    ASSERT_TRUE(MakeTestPen(Root(), -1));
    const PenModeView view = m_check.CheckPenMode(Root());
    EXPECT_FALSE(view.bInstallEnabled);
    EXPECT_EQ(view.strStatus, kNoPlainPen);
    EXPECT_EQ(view.modes, QStringList({QStringLiteral("Default")}));
    // A folder that is no pen at all counts as one.
    EXPECT_EQ(m_check.CheckPenMode(m_dir.path() + QStringLiteral("/nopen/")).strStatus,
              kNoPlainPen);
}

TEST_F(PenModeCheckTest, ModulesOfTypeTwoAreNotOfferedAndTheCurrentOneIsApplied) {
    // Each entry is a name and a type, and the last argument is the current position. B has type 2
    // and is left out. VARUDIRI is shown as "Speical", while moduleNames keeps the pen's own name
    // beside it at the same index.
    ASSERT_TRUE(MakeTestPen(Root(), 7, QStringLiteral("A:1|VARUDIRI:1|B:2"), 1));
    const PenModeView view = m_check.CheckPenMode(Root());
    EXPECT_EQ(view.modes, QStringList({QStringLiteral("A"), QStringLiteral("Speical")}));
    EXPECT_EQ(view.moduleNames, QStringList({QStringLiteral("A"), QStringLiteral("VARUDIRI")}));
    EXPECT_EQ(view.nSelected, 1);
    EXPECT_TRUE(view.bInstallEnabled);
    EXPECT_EQ(m_check.m_nModuleType, 1);
    EXPECT_EQ(CurrentModule(), 1);
}

TEST_F(PenModeCheckTest, GeneralModeRefusesUntilAnInstallableModuleIsChosen) {
    // Type 0 is listed but refuses installing, and type 3 is not listed at all. So index 1 of the
    // view stands for position 2 on the pen, and the two must not be mixed up.
    ASSERT_TRUE(MakeTestPen(Root(), 7, QStringLiteral("GENERAL:0|HIDDEN:3|VARUDIRI:1"), 0));
    PenModeView view = m_check.CheckPenMode(Root());
    EXPECT_EQ(view.modes, QStringList({QStringLiteral("GENERAL"), QStringLiteral("Speical")}));
    EXPECT_EQ(view.nSelected, 0);
    EXPECT_FALSE(view.bInstallEnabled);
    EXPECT_EQ(view.strStatus, kGeneralMode);

    // The second listed module is the pen's third: the pen is switched by its own position.
    EXPECT_TRUE(m_check.ModeChosen(Root(), 1, view));
    EXPECT_TRUE(view.bInstallEnabled);
    EXPECT_EQ(view.strStatus, QString());
    EXPECT_EQ(CurrentModule(), 2);

    EXPECT_TRUE(m_check.ModeChosen(Root(), 0, view));
    EXPECT_FALSE(view.bInstallEnabled);
    EXPECT_EQ(view.strStatus, kGeneralMode);
    EXPECT_EQ(CurrentModule(), 0);
}

TEST_F(PenModeCheckTest, APenWithoutModuleListGetsTheDefaultOneInGeneralMode) {
    ASSERT_TRUE(MakeTestPen(Root(), 9));
    ASSERT_FALSE(QFile::exists(ModuleList()));
    const PenModeView view = m_check.CheckPenMode(Root());
    EXPECT_TRUE(QFile::exists(ModuleList()));
    EXPECT_EQ(ReadProfileString(QStringLiteral("Pen"), QStringLiteral("Modules"), QString(),
                                CTaliInfo::IdentityFile(Root())),
              QStringLiteral("SWITCH.DAT"));
    EXPECT_EQ(view.modes, QStringList({QStringLiteral("GENERAL"), QStringLiteral("Speical")}));
    EXPECT_FALSE(view.bInstallEnabled);
    EXPECT_EQ(view.strStatus, kGeneralMode);
}

TEST_F(PenModeCheckTest, AnEmptyModuleNameEndsTheList) {
    ASSERT_TRUE(MakeTestPen(Root(), 7, QStringLiteral("A:1|X:1|B:1"), 0));
    // A module without a name: the list reads "A||B".
    ASSERT_TRUE(WriteProfileString(QStringLiteral("Modules"), QStringLiteral("Name[1]"), QString(),
                                   ModuleList(), TextEncoding::Utf8));
    const PenModeView view = m_check.CheckPenMode(Root());
    EXPECT_EQ(view.modes, QStringList({QStringLiteral("A")}));
    EXPECT_TRUE(view.bInstallEnabled);
}

TEST_F(PenModeCheckTest, AnEmptyModuleListKeepsTheTypeAppliedBefore) {
    // The module list names a file that holds no module.
    ASSERT_TRUE(MakeTestPen(Root(), 7, QStringLiteral("A:1"), 0));
    ASSERT_TRUE(WriteTestFile(ModuleList(), "[Modules]\nCount=0\n"));
    PenModeView view = m_check.CheckPenMode(Root());
    EXPECT_TRUE(view.modes.isEmpty());
    // With no entries there is nothing to select, so the index is -1 rather than 0.
    EXPECT_EQ(view.nSelected, -1);
    EXPECT_FALSE(view.bInstallEnabled);
    EXPECT_EQ(view.strStatus, kGeneralMode);

    // An empty list applies no type, so the one held here decides: the same pen that was refused
    // above is now accepted.
    m_check.m_nModuleType = 1; // an installable module was applied on an earlier pen
    view = m_check.CheckPenMode(Root());
    EXPECT_TRUE(view.bInstallEnabled);
}
