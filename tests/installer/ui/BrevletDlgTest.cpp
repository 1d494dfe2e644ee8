#include "installer/ui/BrevletDlg.h"
#include "installer/BrevletText.h"
#include "installer/TitleLabelPicture.h"
#include "installer/ui/BrevletApp.h"
#include "installer/ui/BrevletControl.h"
#include "installer/ui/TitleLabelView.h"
#include "pen/PenSelection.h"
#include "pen/PenWatcher.h"
#include "shared/IniFile.h"
#include "shared/LanguageCatalogue.h"
#include "shared/LanguageSettings.h"
#include "shared/ui/ControlId.h"
#include "shared/ui/UserPrompts.h"
#include "support/BookFixtures.h"
#include "support/MountHelpers.h"
#include "support/TestFiles.h"
#include "support/WholeText.h"
#include "support/WindowTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/mount.h>

namespace {

// The window on a program folder of its own with Brevlet's English catalogue, one pen (a folder
// named in TALI_PEN_ROOTS) and one book of 12 pages; the user's answers are queued (WindowTest).
class BrevletDlgTest : public WindowTest {
protected:
    QString Book() const { return m_dir.path() + QStringLiteral("/book.dcb"); }
    QString Root() const { return m_dir.path() + QStringLiteral("/pen/"); }
    QString Target(int n) const {
        return Root() + QStringLiteral("USER/CUSTOM/") + TitleNumberText(n) +
               QStringLiteral(".dcs");
    }

    void SetUp() override {
        WindowTest::SetUp();
        if (HasFatalFailure())
            return;
        // WindowTest speaks Lexmora's catalogue; Brevlet's lies beside it in the same folder.
        auto pBrevlet = std::make_unique<CLanguageCatalogue>(CatalogueProgram::Brevlet,
                                                             ProgramFolder(), m_dir.path() + u'/');
        pBrevlet->ExtractLanguageFiles();
        SetCurrentCatalogue(pBrevlet.get());
        m_pCatalogue = std::move(pBrevlet);
        ASSERT_TRUE(MakeTestBook(Book(), 12, 100));
        ASSERT_TRUE(MakeTestPen(Root()));
        qputenv("TALI_PEN_ROOTS", QFile::encodeName(Root()));
    }

    void TearDown() override {
        m_pWindow.reset();
        qunsetenv("TALI_PEN_ROOTS");
        WindowTest::TearDown();
    }

    // Not part of SetUp, so that a test can still change the pen, the book or the taken labels
    // first. The window is really shown because isVisible() is false for every child of a hidden
    // window.
    void Open() {
        m_pWindow = std::make_unique<CBrevletDlg>(*m_pCatalogue, Book());
        m_pWindow->show();
    }

    // Needs an open window. The default type is enough for asking whether a control is enabled or
    // visible; texts and items need the widget's own class.
    template <typename T = QWidget> T* Control(BrevletControl id) const {
        return FindControl<T>(m_pWindow.get(), id);
    }
    // A real mouse event instead of a direct call of the slot, so a disabled button does not
    // react. When it returns, the work behind the button is done, including a whole install.
    void Click(BrevletControl id) {
        QTest::mouseClick(Control<QAbstractButton>(id), Qt::LeftButton);
    }
    QString Status() const { return Control<QLabel>(BrevletControl::Status)->text(); }
    // Reads from top to bottom and also works on the hidden third column, which holds the bare
    // paper numbers.
    QStringList Column(int nColumn) const {
        QStringList texts;
        for (int r = 0; r < Table()->rowCount(); ++r)
            texts.append(Table()->item(r, nColumn)->text());
        return texts;
    }
    QTableWidget* Table() const { return Control<QTableWidget>(BrevletControl::PageTable); }
    QStringList ComboItems(BrevletControl id) const {
        QStringList items;
        for (int i = 0; i < Control<QComboBox>(id)->count(); ++i)
            items.append(Control<QComboBox>(id)->itemText(i));
        return items;
    }
    // The row counts from 0, so row 1 is page 2. It must be selected before Apply, which works on
    // the selected page, and the local adjustment must be the chosen kind, as Apply serves both
    // kinds.
    void ApplyLocal(int nRow, const QString& strPaper) {
        Table()->selectRow(nRow);
        Control<QLineEdit>(BrevletControl::NewPaper)->setText(strPaper);
        Click(BrevletControl::Apply);
    }

    // Declared last and so destroyed first, ahead of the catalogue it refers to.
    std::unique_ptr<CBrevletDlg> m_pWindow;
};

// The format holds one %1: "Page - %1" with 1 and 2 gives "Page - 1" and "Page - 2".
QStringList Numbered(const char* pFormat, QList<int> numbers) {
    QStringList texts;
    for (int n : numbers)
        texts.append(QString::fromLatin1(pFormat).arg(n));
    return texts;
}

} // namespace

TEST_F(BrevletDlgTest, OpensOnTheBookWithTheFirstFreeLabelAndItsPages) {
    // Labels 1, 2 and 4 are taken, so the proposal has to be the gap at 3, not the number after
    // the highest one.
    for (int n : {1, 2, 4})
        ASSERT_TRUE(WriteTestFile(Target(n), "a book"));
    Open();
    EXPECT_EQ(m_pWindow->windowTitle(), QStringLiteral("Ruvare's Book Installation V1.0.0.0"));
    EXPECT_EQ(Control<QGroupBox>(BrevletControl::TitleGroup)->title(),
              QStringLiteral("Please specify the title label"));
    EXPECT_EQ(Control<QPushButton>(BrevletControl::Install)->text(), QStringLiteral("&Install"));
    EXPECT_EQ(Table()->horizontalHeaderItem(0)->text(), QStringLiteral("Pages"));
    // The hidden column keeps the paper as a plain number, free of any language; the tests compare
    // papers through it.
    EXPECT_TRUE(Table()->isColumnHidden(2));
    EXPECT_FALSE(Control(BrevletControl::NoTitleLabel)->isVisible());
    EXPECT_TRUE(Control<QRadioButton>(BrevletControl::LocalAdjustment)->isChecked());
    EXPECT_TRUE(Control<QRadioButton>(BrevletControl::Backward)->isChecked());
    EXPECT_EQ(Control<QLineEdit>(BrevletControl::Interval)->text(), QStringLiteral("1"));

    EXPECT_EQ(Control<QLabel>(BrevletControl::BookInfo)->text(),
              QStringLiteral("Farm Animals [2026-12-01][5.00 KB]"));
    EXPECT_EQ(Control<QLineEdit>(BrevletControl::TitleNumber)->text(), QStringLiteral("003"));
    // The edit, the member and the picture each hold the number and have to agree.
    EXPECT_EQ(m_pWindow->m_strTitleNo, QStringLiteral("003"));
    EXPECT_EQ(m_pWindow->TitleLabel()->Number(), QStringLiteral("003"));

    // Twelve pages in page order, page 10 after page 9.
    QList<int> pages;
    for (int p = 1; p <= 12; ++p)
        pages.append(p);
    EXPECT_EQ(Column(0), Numbered("Page - %1", pages));
    EXPECT_EQ(Column(1), Numbered("Paper - %1", pages));
    EXPECT_EQ(Column(2), Numbered("%1", pages));
    EXPECT_EQ(ComboItems(BrevletControl::Page), Numbered("Page - %1", pages));
    EXPECT_EQ(Control<QComboBox>(BrevletControl::Page)->currentIndex(), 0);
    // Row 9 is page 10; selecting it in the table moves the page list along.
    Table()->selectRow(9);
    EXPECT_EQ(Control<QComboBox>(BrevletControl::Page)->currentText(), QStringLiteral("Page - 10"));

    // The pen: listed and selected, Install and Eject usable.
    EXPECT_EQ(ComboItems(BrevletControl::PenList),
              QStringList{Root() + QStringLiteral(" Tali (1.0)")});
    EXPECT_EQ(ComboItems(BrevletControl::ModeList), QStringList{QStringLiteral("Default")});
    EXPECT_TRUE(Control(BrevletControl::Install)->isEnabled());
    EXPECT_TRUE(Control(BrevletControl::Eject)->isEnabled());
    EXPECT_EQ(Status(), QString());
}

// The label runs in a ring from 001 to 999. Typed text is brought to three digits by a step, so 7
// goes up to 008, and an empty edit goes up to 001.
TEST_F(BrevletDlgTest, TitleLabelStepsAndRedrawsThePicture) {
    Open();
    // Taken while the proposed label is 001, which is also where the last case below ends, so both
    // pictures must match pixel for pixel.
    const QImage before = m_pWindow->TitleLabel()->Rendered();
    const struct {
        const char* pTyped;
        Qt::Key key; // pressed in the number's edit
        const char* pResult;
    } kCases[] = {{"001", Qt::Key_Down, "999"},
                  {"999", Qt::Key_Up, "001"},
                  {"7", Qt::Key_Up, "008"},
                  {"", Qt::Key_Up, "001"}};
    for (const auto& testCase : kCases) {
        SCOPED_TRACE(testCase.pTyped);
        Control<QLineEdit>(BrevletControl::TitleNumber)
            ->setText(QString::fromLatin1(testCase.pTyped));
        QTest::keyClick(Control(BrevletControl::TitleNumber), testCase.key);
        EXPECT_EQ(m_pWindow->m_strTitleNo, QString::fromLatin1(testCase.pResult));
        EXPECT_EQ(m_pWindow->TitleLabel()->Number(), QString::fromLatin1(testCase.pResult));
    }
    // The number is drawn on the label, inside its place and nowhere else.
    const QImage after = m_pWindow->TitleLabel()->Rendered();
    ASSERT_EQ(after.size(), QSize(200, 110));
    // Brought to a 32-bit format so that its pixels can be compared with the rendered ones.
    const QImage blank = CTitleLabelPicture::BuiltIn().convertToFormat(QImage::Format_RGB32);
    bool bChangedInside = false;
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            const bool bDiffers = after.pixel(x, y) != blank.pixel(x, y);
            // A differing pixel outside the number's rectangle ends the test at once. Inside, one
            // is enough, since most of the rectangle may keep its background.
            if (!CTitleLabelPicture::NumberRect().contains(x, y)) {
                ASSERT_FALSE(bDiffers) << x << "," << y;
            }
            bChangedInside |= bDiffers;
        }
    }
    EXPECT_TRUE(bChangedInside);
    EXPECT_EQ(before, after); // the same number again
    // Setting the text without any key press must redraw the picture too.
    Control<QLineEdit>(BrevletControl::TitleNumber)->setText(QStringLiteral("008"));
    EXPECT_NE(m_pWindow->TitleLabel()->Rendered(), after);
}

TEST_F(BrevletDlgTest, APictureBesideTheProgramReplacesTheBuiltInLabel) {
    // A single plain colour, so one pixel is enough to tell this picture from the built-in one.
    QImage own(200, 110, QImage::Format_RGB888);
    own.fill(Qt::blue);
    ASSERT_TRUE(QDir().mkpath(ProgramFolder() + QStringLiteral("Language")));
    ASSERT_TRUE(own.save(ProgramFolder() + QStringLiteral("Language/stitle.bmp"), "BMP"));
    EXPECT_EQ(CTitleLabelPicture::Load(ProgramFolder()).pixel(0, 0), QColor(Qt::blue).rgb());
    // Not a picture: the built-in label.
    ASSERT_TRUE(
        WriteTestFile(ProgramFolder() + QStringLiteral("Language/stitle.bmp"), "not a picture"));
    EXPECT_EQ(CTitleLabelPicture::Load(ProgramFolder()), CTitleLabelPicture::BuiltIn());
    EXPECT_EQ(CTitleLabelPicture::BuiltIn().size(), QSize(200, 110));
    EXPECT_EQ(CTitleLabelPicture::BuiltIn().depth(), 32); // 24-bit pixels, held as 32
}

TEST_F(BrevletDlgTest, AdjustingThePageTable) {
    Open();
    // Page 2 already lies on paper 2. That counts as used as well, so the request is refused
    // instead of being passed over in silence.
    ApplyLocal(1, QStringLiteral("2")); // its own paper
    EXPECT_EQ(Status(),
              QStringLiteral("Coordinate paper has been used, please write the number of idle!"));
    ApplyLocal(1, QStringLiteral("7")); // page 7's
    EXPECT_EQ(Column(2).mid(0, 4), QStringList({"1", "2", "3", "4"}));
    // Leading zeros are ignored: 040 is paper 40, which is free.
    ApplyLocal(1, QStringLiteral("040"));
    EXPECT_EQ(Column(2).mid(0, 4), QStringList({"1", "40", "3", "4"}));
    EXPECT_EQ(Table()->item(1, 1)->text(), QStringLiteral("Paper - 40"));
    EXPECT_TRUE(Control<QRadioButton>(BrevletControl::LocalAdjustment)->isChecked());

    // Overall: the whole book forward by 1 (the smallest paper is 1) is refused.
    Control<QRadioButton>(BrevletControl::OverallAdjustment)->setChecked(true);
    // Forward lowers the numbers: paper 1 would become 0, below the first paper, so no page is
    // moved.
    Control<QRadioButton>(BrevletControl::Forward)->setChecked(true);
    Control<QLineEdit>(BrevletControl::Interval)->setText(QStringLiteral("1"));
    Click(BrevletControl::Apply);
    EXPECT_EQ(Status(), QStringLiteral("Beyond the limit of the number of coordinate paper!"));
    Control<QRadioButton>(BrevletControl::Backward)->setChecked(true);
    // Backward raises them: 1 becomes 61, 40 becomes 100, 3 becomes 63 and the last page goes from
    // 12 to 72. Paper 100 is just still allowed.
    Control<QLineEdit>(BrevletControl::Interval)->setText(QStringLiteral("60"));
    Click(BrevletControl::Apply);
    EXPECT_EQ(Column(2).mid(0, 3), QStringList({"61", "100", "63"}));
    EXPECT_EQ(Column(2).last(), QStringLiteral("72"));
    // One more step would take page 2 from 100 to 101, so the whole shift is refused, even for
    // pages that had room.
    Control<QLineEdit>(BrevletControl::Interval)->setText(QStringLiteral("1"));
    Click(BrevletControl::Apply);
    EXPECT_EQ(Column(2)[1], QStringLiteral("100")); // 101 would be beyond
    // The status line keeps the last refusal; a success does not clear it.
    EXPECT_EQ(Status(), QStringLiteral("Beyond the limit of the number of coordinate paper!"));

    // Default: every page back on its own paper, and the label proposed again.
    Control<QLineEdit>(BrevletControl::TitleNumber)->setText(QStringLiteral("050"));
    Click(BrevletControl::Default);
    EXPECT_EQ(Column(2).mid(0, 3), QStringList({"1", "2", "3"}));
    EXPECT_EQ(Control<QLineEdit>(BrevletControl::TitleNumber)->text(), QStringLiteral("001"));
}

TEST_F(BrevletDlgTest, InstallingPutsThePreparedBookWithItsTableOnThePenAndCloses) {
    // Replaces the twelve-page book from SetUp and has to happen before the window reads it.
    ASSERT_TRUE(MakeTestBook(Book(), 3, 100));
    Open();
    ApplyLocal(1, QStringLiteral("5"));
    // Typed with one digit; the install brings it to 007 both in the member and in the file name.
    Control<QLineEdit>(BrevletControl::TitleNumber)->setText(QStringLiteral("7"));
    Click(BrevletControl::Install);
    EXPECT_EQ(m_pWindow->result(), QDialog::Accepted);
    EXPECT_FALSE(m_pWindow->isVisible());
    EXPECT_EQ(m_pWindow->m_strTitleNo, QStringLiteral("007"));
    EXPECT_EQ(Status(), QStringLiteral("Book file add successful!"));
    ASSERT_TRUE(QFile::exists(Target(7)));
    // The copy on the pen carries the check value of the pen it was prepared for.
    EXPECT_EQ(CMirvane::GetPreparedFor(Target(7))->strCheckNum, QStringLiteral("C0FFEE42"));
    // One entry for each of 150 papers, 0 where no page lies. The values go by page: 650, then 650
    // + 103 = 753, then 856, where 103 is the span of 100 plus 3. Page 2 was moved to paper 5, so
    // its 753 stands at index 4 and index 1 stays 0.
    QList<std::int32_t> expected(150, 0);
    expected[0] = 650;
    expected[4] = 753;
    expected[2] = 856;
    EXPECT_EQ(CMirvane::GetRuvareBookPageInfo(Target(7)), expected);
}

TEST_F(BrevletDlgTest, AFailedInstallLeavesTheWindowOpenAndTheOldBook) {
    // Label 1 is taken, so the install has to ask before it replaces the book. The distinct
    // content shows later whether the old file survived.
    ASSERT_TRUE(WriteTestFile(Target(1), "the old book"));
    Open();
    Control<QLineEdit>(BrevletControl::TitleNumber)->setText(QStringLiteral("1"));
    // Queued before the click, because the question comes up while Click() is still running.
    m_prompts.QueueAnswer(IUserPrompts::Answer::Yes);
    // Close, and a pen arriving, while the copy runs: neither takes effect.
    bool bCheckedWhileBusy = false;
    // The copy vanishes from the pen under the install, once it is there: preparing it fails.
    QTimer vanish;
    // With an interval of 0 this runs on each pass of the event loop, until the copy has appeared
    // under its temporary name. That name starts with a dot, so the listing has to include hidden
    // files.
    QObject::connect(&vanish, &QTimer::timeout, [&] {
        const QString strFolder = Root() + QStringLiteral("USER/CUSTOM/");
        for (const QString& strName : QDir(strFolder).entryList({QStringLiteral(".001.dcs.*.tmp")},
                                                                QDir::Files | QDir::Hidden)) {
            QFile::remove(strFolder + strName);
            // One removal is enough; without the stop the timer would go on searching.
            vanish.stop();
        }
    });
    vanish.start(0);
    // Runs once the install lets the event loop turn, that is, in the middle of Click() further
    // down. This is the one moment at which the busy state can be seen from outside.
    QTimer::singleShot(0, m_pWindow.get(), [&] {
        bCheckedWhileBusy = true;
        EXPECT_TRUE(m_pWindow->m_bBusy);
        // A dialog would normally close on reject(); while busy it has to stay open.
        m_pWindow->reject();
        EXPECT_TRUE(m_pWindow->isVisible());
        // A refresh would normally enable the buttons again for the pen it finds. During the copy
        // it must leave them disabled.
        m_pWindow->OnDeviceChange();
        EXPECT_FALSE(Control(BrevletControl::Install)->isEnabled());
        EXPECT_FALSE(Control(BrevletControl::Close)->isEnabled());
        EXPECT_TRUE(Control<QProgressBar>(BrevletControl::Progress)->isVisible());
        EXPECT_FALSE(Control(BrevletControl::AutoEject)->isVisible());
    });
    Click(BrevletControl::Install);
    EXPECT_TRUE(bCheckedWhileBusy);
    EXPECT_EQ(m_prompts.m_asked,
              QStringList{
                  QStringLiteral("Title label already exist, and whether the cover of the book?")});
    // After the failure everything the busy state changed is back: buttons enabled, progress bar
    // hidden, the eject controls visible. The user can try again in the same window.
    EXPECT_TRUE(m_pWindow->isVisible());
    EXPECT_FALSE(m_pWindow->m_bBusy);
    EXPECT_EQ(Status(), QStringLiteral("Book files does not exist, check!"));
    EXPECT_TRUE(Control(BrevletControl::Install)->isEnabled());
    EXPECT_TRUE(Control(BrevletControl::Close)->isEnabled());
    EXPECT_FALSE(Control<QProgressBar>(BrevletControl::Progress)->isVisible());
    EXPECT_TRUE(Control(BrevletControl::AutoEject)->isVisible());
    EXPECT_TRUE(Control(BrevletControl::Eject)->isVisible());
    // The new book is copied under a temporary name, so the failure leaves the old one byte for
    // byte as it was, and no temporary file stays behind.
    EXPECT_EQ(ReadTestFile(Target(1)), QByteArray("the old book"));
    EXPECT_EQ(QDir(Root() + QStringLiteral("USER/CUSTOM")).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("001.dcs")});
}

TEST_F(BrevletDlgTest, AutoEjectAfterInstallingKeepsThePenList) {
    Open();
    Control<QCheckBox>(BrevletControl::AutoEject)->setChecked(true);
    Click(BrevletControl::Install);
    // The book is on the pen by then, so a failed eject does not turn the result into a failure.
    EXPECT_EQ(m_pWindow->result(), QDialog::Accepted);
    // Set by the automatic eject; it makes the device change below leave the pen list alone.
    EXPECT_TRUE(m_pWindow->m_bNoPenRefresh);
    // A folder is no mount: the eject fails and says so.
    EXPECT_EQ(Status(), QStringLiteral("Eject Hardware failure, please try again later!"));
    // The removal that follows an eject does not rebuild the list.
    qunsetenv("TALI_PEN_ROOTS");
    m_pWindow->OnDeviceChange();
    EXPECT_EQ(ComboItems(BrevletControl::PenList),
              QStringList{Root() + QStringLiteral(" Tali (1.0)")});
}

TEST_F(BrevletDlgTest, PenModesDecideWhetherInstallIsOffered) {
    // B has type 2 and is not offered, which leaves two modes; the pen starts on the second,
    // installable one.
    ASSERT_TRUE(MakeTestPen(Root(), 7, QStringLiteral("GENERAL:0|VARUDIRI:1|B:2"), 1));
    Open();
    EXPECT_EQ(ComboItems(BrevletControl::ModeList),
              QStringList({QStringLiteral("GENERAL"), QStringLiteral("Speical")}));
    EXPECT_EQ(Control<QComboBox>(BrevletControl::ModeList)->currentIndex(), 1);
    EXPECT_TRUE(Control(BrevletControl::Install)->isEnabled());
    // Moves page 1 off its paper, so that the fresh table after the mode change can be told from
    // the old one.
    ApplyLocal(0, QStringLiteral("9"));

    // Choosing the general mode: refused, the pen switched, the table loaded afresh.
    Control<QComboBox>(BrevletControl::ModeList)->setCurrentIndex(0);
    // setCurrentIndex() does not send activated(), which Qt keeps for choices made by the user, so
    // the signal is sent by hand.
    Q_EMIT Control<QComboBox>(BrevletControl::ModeList)->activated(0);
    EXPECT_FALSE(Control(BrevletControl::Install)->isEnabled());
    EXPECT_EQ(Status(), QStringLiteral("Do not support the general mode of installation!"));
    EXPECT_EQ(ReadProfileString(QStringLiteral("Modules"), QStringLiteral("Current"), QString(),
                                Root() + QStringLiteral("SWITCH.DAT")),
              QStringLiteral("0"));
    // Page 1 is back on paper 1: choosing a mode loads the table again and drops the adjustments.
    EXPECT_EQ(Column(2).front(), QStringLiteral("1"));
    Control<QComboBox>(BrevletControl::ModeList)->setCurrentIndex(1);
    Q_EMIT Control<QComboBox>(BrevletControl::ModeList)->activated(1);
    EXPECT_TRUE(Control(BrevletControl::Install)->isEnabled());
    EXPECT_EQ(Status(), QString());

    // A plain reading pen, found by a refresh.
    ASSERT_TRUE(MakeTestPen(Root(), -1));
    m_pWindow->OnDeviceChange();
    EXPECT_FALSE(Control(BrevletControl::Install)->isEnabled());
    EXPECT_EQ(Status(), QStringLiteral("No support Common Reading Pen!"));
    // Refusing to install does not take away Eject, because the pen is still connected.
    EXPECT_TRUE(Control(BrevletControl::Eject)->isEnabled());

    // No pen at all.
    qunsetenv("TALI_PEN_ROOTS");
    m_pWindow->OnDeviceChange();
    // The list then holds a request instead of a pen. It must not be usable as a choice, so it is
    // disabled together with everything that needs a pen.
    EXPECT_EQ(ComboItems(BrevletControl::PenList),
              QStringList{QStringLiteral("Please connect Tali!")});
    for (BrevletControl id : {BrevletControl::PenList, BrevletControl::ModeList,
                              BrevletControl::Install, BrevletControl::Eject})
        EXPECT_FALSE(Control(id)->isEnabled()) << ControlIdNumber(id);
}

TEST_F(BrevletDlgTest, ALanguageSwitchChangesTheTextsOnly) {
    ASSERT_TRUE(MakeTestPen(Root(), 7, QStringLiteral("GENERAL:1|VARUDIRI:1"), 1));
    Open();
    // The user's choices: the general module, page 3 on paper 40, label 9, page 5 selected.
    Control<QComboBox>(BrevletControl::ModeList)->setCurrentIndex(0);
    Q_EMIT Control<QComboBox>(BrevletControl::ModeList)->activated(0);
    ApplyLocal(2, QStringLiteral("40"));
    Control<QLineEdit>(BrevletControl::TitleNumber)->setText(QStringLiteral("9"));
    Table()->selectRow(4);
    // Kept from before the switches, as the reference for every language below.
    const QStringList papers = Column(2);
    ASSERT_EQ(papers[2], QStringLiteral("40"));

    for (unsigned nLanguage : {0U, 1U, 2U}) {
        SCOPED_TRACE(nLanguage);
        // Language commands are numbered in a row from kFirstLanguageId, so adding 0, 1 or 2
        // selects the language.
        m_pWindow->OnLanguageCommand(CLanguageCatalogue::kFirstLanguageId + nLanguage);
        // The expected text is looked up after the switch and therefore comes from the new
        // language; the version is not translated.
        EXPECT_EQ(m_pWindow->windowTitle(),
                  BrevletText("Title", "Ruvare's Book Installation") + QStringLiteral(" V1.0.0.0"));
        EXPECT_EQ(Control<QPushButton>(BrevletControl::Install)->text(),
                  BrevletText("Button[12]", "Install"));
        QStringList labels;
        for (int p = 1; p <= 12; ++p)
            labels.append(CPageTable::PageLabel(p));
        EXPECT_EQ(Column(0), labels);
        EXPECT_EQ(ComboItems(BrevletControl::Page), labels);
        EXPECT_EQ(Column(1)[2], CPageTable::PaperLabel(40));
        // GENERAL is the pen's own module name and stays the same; the other entry is a text of
        // the catalogue.
        EXPECT_EQ(ComboItems(BrevletControl::ModeList),
                  QStringList({QStringLiteral("GENERAL"), BrevletText("Button[22]", "Speical")}));
        // What the user chose stays.
        EXPECT_EQ(Column(2), papers);
        EXPECT_EQ(Control<QComboBox>(BrevletControl::Page)->currentIndex(), 4);
        // Still the single digit the user typed: a switch does not even rewrite it as 009.
        EXPECT_EQ(Control<QLineEdit>(BrevletControl::TitleNumber)->text(), QStringLiteral("9"));
        EXPECT_EQ(Control<QComboBox>(BrevletControl::ModeList)->currentIndex(), 0);
        EXPECT_EQ(ComboItems(BrevletControl::PenList).size(), 1);
        // The book has an English title only: every language shows it.
        EXPECT_TRUE(Control<QLabel>(BrevletControl::BookInfo)
                        ->text()
                        .startsWith(QStringLiteral("Farm Animals [")));
    }
    // The loop ends with English, so the fixed English text has to be back.
    EXPECT_EQ(Column(0)[2], QStringLiteral("Page - 3"));
}

// --- start-up -------------------------------------------------------------------------------

TEST_F(BrevletDlgTest, StartupEndsInOneOfFourWays) {
    // The fixture's catalogue is taken away so that the program object starts without one, as it
    // does in a real start.
    SetCurrentCatalogue(nullptr);
    // Registering the file type writes into the user's data and configuration folders. These
    // variables turn both into the temporary folder and must be set before the first run.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.path() + QStringLiteral("/data")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path() + QStringLiteral("/config")));
    const QString strShort = m_dir.path() + QStringLiteral("/short.dcb");
    QByteArray shortGuid = ReadTestFile(Book());
    // The identifier starts at byte 8 and has 32 characters. A zero at its last place, byte 39,
    // ends it one character early, so the file is no longer accepted as a book.
    shortGuid[8 + 31] = '\0'; // 31 characters
    ASSERT_TRUE(WriteTestFile(strShort, shortGuid));

    // A book whose page count is damaged is no book either.
    const QString strNoPages = m_dir.path() + QStringLiteral("/nopages.dcb");
    QByteArray noPages = ReadTestFile(Book());
    // The page count takes the four bytes from 40 on, right behind the identifier. Zeros give a
    // book without pages.
    noPages.replace(40, 4, QByteArray(4, '\0'));
    ASSERT_TRUE(WriteTestFile(strNoPages, noPages));

    const QString strRegistered = QStringLiteral("Registered File Types Success!");
    const QString strCorrupted = QStringLiteral("DCB file is corrupted, please re-download file!");
    const QString strMissing = QStringLiteral("Book files does not exist, check!");
    // The word install registers the file type only as the first argument and in lower case:
    // "Install" is taken for a book's path and not found. Behind a book's path it has no effect,
    // so the short book is still examined and refused. Without an argument the program asks for a
    // file.
    const struct {
        QStringList args;
        CBrevletApp::Ending ending;
        QStringList messages;
    } kCases[] = {
        {{QStringLiteral("brevlet"), QStringLiteral("install")},
         CBrevletApp::Ending::TypeRegistered,
         {strRegistered}},
        {{QStringLiteral("brevlet"), QStringLiteral("Install")},
         CBrevletApp::Ending::BookRefused,
         {strMissing}},
        {{QStringLiteral("brevlet"), strShort, QStringLiteral("install")},
         CBrevletApp::Ending::BookRefused,
         {strCorrupted}},
        {{QStringLiteral("brevlet"), strNoPages}, CBrevletApp::Ending::BookRefused, {strCorrupted}},
        {{QStringLiteral("brevlet")}, CBrevletApp::Ending::FileDialogCancelled, {}},
        {{QStringLiteral("brevlet"), Book()}, CBrevletApp::Ending::DialogClosed, {}},
    };
    for (const auto& testCase : kCases) {
        SCOPED_TRACE(testCase.args.join(u' ').toStdString());
        // The prompts object serves all cases, so what it recorded is cleared to let each case see
        // its own messages alone.
        m_prompts.m_asked.clear();
        m_prompts.m_fileFilters.clear();
        // An empty file name is the answer of a user who cancels the dialog. It is queued only for
        // the start without arguments, the one that asks for a file.
        if (testCase.args.size() == 1)
            m_prompts.QueueFile(QString());
        bool bShown = false;
        if (testCase.ending == CBrevletApp::Ending::DialogClosed) {
            // Run() does not return while its dialog is open, so the closing has to be arranged
            // beforehand; it happens inside the dialog's own event loop.
            QTimer::singleShot(0, [&] {
                for (QWidget* pWindow : QApplication::topLevelWidgets()) {
                    // The program owns the dialog and hands out no pointer, so it is found among
                    // the top-level windows by its type. The fixture has no window open here that
                    // could be mistaken for it.
                    if (auto* pDialog = qobject_cast<CBrevletDlg*>(pWindow);
                        pDialog && pDialog->isVisible()) {
                        bShown = true;
                        pDialog->reject();
                    }
                }
            });
        }
        CBrevletApp app(ProgramFolder());
        // The exit code is 0 for every ending, refusals included; what happened is told by
        // m_ending and the messages.
        EXPECT_EQ(app.Run(testCase.args), 0);
        EXPECT_EQ(app.m_ending, testCase.ending);
        EXPECT_EQ(m_prompts.m_asked, testCase.messages);
        EXPECT_EQ(bShown, testCase.ending == CBrevletApp::Ending::DialogClosed);
        if (testCase.args.size() == 1) {
            EXPECT_EQ(m_prompts.m_fileFilters,
                      QStringList{QStringLiteral("Tali installation file (*.dcb)|*.dcb|")});
        }
    }
    // The registration made .dcb files open in this program.
    const QString strDesktop =
        m_dir.path() + QStringLiteral("/data/applications/quorvi-dcbfile.desktop");
    // In a desktop entry %f stands for one file and %F for several. Without either, a
    // double-clicked book would not reach the program.
    EXPECT_TRUE(ReadTestFile(strDesktop).contains("%f") || ReadTestFile(strDesktop).contains("%F"))
        << ReadTestFile(strDesktop).toStdString();
    // Accepts the description of the file type under any name, as long as one was placed in the
    // folder.
    EXPECT_TRUE(QFile::exists(m_dir.path() + QStringLiteral("/data/mime/packages/dcbfile.xml")) ||
                !QDir(m_dir.path() + QStringLiteral("/data/mime/packages")).isEmpty());
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_CONFIG_HOME");
    SetCurrentCatalogue(m_pCatalogue.get());
}

// --- the pen list while the user works ------------------------------------------------------

namespace {

// A second pen folder beside the test's own, with a check value of its own.
class BrevletPenRefreshTest : public BrevletDlgTest {
protected:
    QString Second() const { return m_dir.path() + QStringLiteral("/pen2/"); }
    QString Third() const { return m_dir.path() + QStringLiteral("/pen3/"); }
    // The text of a pen in the list: its root folder, then name and version. Tests find a pen by
    // this text because its index changes as others come and go.
    static QString Entry(const QString& strRoot) { return strRoot + QStringLiteral(" Tali (1.0)"); }
    QString SecondTarget(int n) const {
        return Second() + QStringLiteral("USER/CUSTOM/") + TitleNumberText(n) +
               QStringLiteral(".dcs");
    }

    // The base comes first, since it makes the folders and the first pen. The second pen exists
    // from here on but is listed only once SetPenFolders() names it. The book is cut to three
    // pages so that a whole column can be compared.
    void SetUp() override {
        BrevletDlgTest::SetUp();
        ASSERT_TRUE(MakeTestPen(Second(), 0, QString(), 0, QStringLiteral("5EC0D0")));
        ASSERT_TRUE(MakeTestBook(Book(), 3, 100));
    }
    // Several folders are joined with colons, and their order is the order in the pen list. A test
    // calls this before Open().
    void SetPenFolders(const QStringList& folders) {
        qputenv("TALI_PEN_ROOTS", QFile::encodeName(folders.join(u':')));
    }
    // What the mount watcher does on every notification.
    void WatcherRescans() { m_pWindow->findChild<CPenWatcher*>()->Rescan(); }
    // Sets the index and sends the signal, as a real choice would do both.
    void ChoosePen(int nIndex) {
        Control<QComboBox>(BrevletControl::PenList)->setCurrentIndex(nIndex);
        Q_EMIT Control<QComboBox>(BrevletControl::PenList)->activated(nIndex);
    }
    // The user's choice on the second pen: page 2 on paper 5, label 7, and a refusal in the
    // status line.
    void ChooseSecondPenAndAdjust() {
        // The pen is chosen before the table is touched, because choosing one loads the table
        // afresh. Should the entry be absent, indexOf() gives -1 and the check on the next line
        // stops here.
        ChoosePen(static_cast<int>(ComboItems(BrevletControl::PenList).indexOf(Entry(Second()))));
        ASSERT_EQ(Control<QComboBox>(BrevletControl::PenList)->currentText(), Entry(Second()));
        ApplyLocal(1, QStringLiteral("5"));
        // Page 1 asks for paper 5, which page 2 has just taken. The table stays as it is, and the
        // refusal gives the status line a text whose survival can be checked later.
        ApplyLocal(0, QStringLiteral("5"));
        ASSERT_EQ(Status(), kPaperUsed);
        Control<QLineEdit>(BrevletControl::TitleNumber)->setText(QStringLiteral("7"));
    }
    // Compares with the English refusal, so it fits only while the window speaks English.
    void ExpectTheUsersChoiceKept() {
        EXPECT_EQ(Control<QComboBox>(BrevletControl::PenList)->currentText(), Entry(Second()));
        EXPECT_EQ(Column(2), QStringList({"1", "5", "3"}));
        EXPECT_EQ(Control<QLineEdit>(BrevletControl::TitleNumber)->text(), QStringLiteral("7"));
        EXPECT_EQ(Status(), kPaperUsed);
        EXPECT_TRUE(Control(BrevletControl::Install)->isEnabled());
    }
    // Installing puts the user's table, under the user's label, on the second pen only.
    void ExpectInstalledOnTheSecondPen() {
        // The label was typed as 7, so the file to look for is 007.dcs on the second pen.
        Click(BrevletControl::Install);
        EXPECT_EQ(m_pWindow->result(), QDialog::Accepted);
        ASSERT_TRUE(QFile::exists(SecondTarget(7)));
        // The second pen has a check value unlike the first one's, so a book prepared for the
        // wrong pen would be noticed even in the right folder.
        EXPECT_EQ(CMirvane::GetPreparedFor(SecondTarget(7))->strCheckNum, QStringLiteral("5EC0D0"));
        QList<std::int32_t> expected(150, 0);
        // Pages 1, 2 and 3 lie on papers 1, 5 and 3. With a step of 103 from 650 their values are
        // 650, 753 and 856, stored at indexes 0, 4 and 2.
        expected[0] = 650;
        expected[4] = 753;
        expected[2] = 856;
        EXPECT_EQ(CMirvane::GetRuvareBookPageInfo(SecondTarget(7)), expected);
        // Hidden files are listed too, so even a leftover temporary copy on the first pen would
        // count.
        EXPECT_TRUE(QDir(Root() + QStringLiteral("USER/CUSTOM"))
                        .entryList(QDir::Files | QDir::Hidden)
                        .isEmpty());
    }

    const QString kPaperUsed =
        QStringLiteral("Coordinate paper has been used, please write the number of idle!");
};

} // namespace

TEST_F(BrevletPenRefreshTest, PensComingAndGoingKeepThePenTableLabelAndStatusTheUserSet) {
    // A pen that arrives later is listed before the chosen one.
    SetPenFolders({Third(), Root(), Second()});
    Open();
    ASSERT_EQ(ComboItems(BrevletControl::PenList), QStringList({Entry(Root()), Entry(Second())}));
    ChooseSecondPenAndAdjust();

    // The folder was named from the start but becomes a pen only now. It takes the first place and
    // moves the chosen pen from index 1 to 2, so the selection has to follow the pen and not the
    // index.
    ASSERT_TRUE(MakeTestPen(Third()));
    WatcherRescans();
    ASSERT_EQ(ComboItems(BrevletControl::PenList),
              QStringList({Entry(Third()), Entry(Root()), Entry(Second())}));
    ExpectTheUsersChoiceKept();

    // Without its identity file the folder no longer counts as a pen. The chosen one moves back
    // from index 2 to 1.
    ASSERT_TRUE(QFile::remove(Root() + QStringLiteral("TALIPEN.INI")));
    WatcherRescans();
    ASSERT_EQ(ComboItems(BrevletControl::PenList), QStringList({Entry(Third()), Entry(Second())}));
    ExpectTheUsersChoiceKept();

    // Shows that the install uses the same pen the list displays, after two shifts of the index.
    ExpectInstalledOnTheSecondPen();
}

TEST_F(BrevletPenRefreshTest, ALanguageSwitchKeepsThePenTableAndLabelForInstall) {
    SetPenFolders({Root(), Second()});
    Open();
    ChooseSecondPenAndAdjust();
    m_pWindow->OnLanguageCommand(CLanguageCatalogue::kFirstLanguageId + 1); // Traditional
    // The label in the new language carries paper 5, so the text was translated and the number
    // kept.
    EXPECT_EQ(Column(1)[1], CPageTable::PaperLabel(5));
    m_pWindow->OnLanguageCommand(CLanguageCatalogue::kFirstLanguageId + 2); // English
    ExpectTheUsersChoiceKept();
    ExpectInstalledOnTheSecondPen();
}

TEST_F(BrevletPenRefreshTest, WhenTheChosenPenGoesTheStatusLineSaysSo) {
    SetPenFolders({Root(), Second()});
    // With label 1 taken there, the first pen proposes 002. The second pen would propose 001 and
    // the user typed 7, so the number seen later shows where it came from.
    ASSERT_TRUE(WriteTestFile(Target(1), "a book")); // the first pen's free label is 002
    Open();
    ChooseSecondPenAndAdjust();
    EXPECT_EQ(ComboItems(BrevletControl::ModeList), QStringList{QStringLiteral("Default")});

    // The first pen is selected in its place, with its own free label; the table stays.
    ASSERT_TRUE(QFile::remove(Second() + QStringLiteral("TALIPEN.INI")));
    // Unlike a pen the user did not choose, the loss of the chosen one changes the selection, so
    // the refusal in the status line gives way to a message about it.
    WatcherRescans();
    EXPECT_EQ(ComboItems(BrevletControl::PenList), QStringList{Entry(Root())});
    EXPECT_EQ(Status(), ChosenPenGoneText(Entry(Second()), Entry(Root())));
    // Compared once through the function and once as plain English, which also fixes the order of
    // the two pens: first the one that went, then the one selected now.
    EXPECT_EQ(Status(), QStringLiteral("The pen %1 is no longer connected; now selected: %2.")
                            .arg(Entry(Second()), Entry(Root())));
    EXPECT_EQ(Control<QLineEdit>(BrevletControl::TitleNumber)->text(), QStringLiteral("002"));
    // The table belongs to the book and is kept, while the label depends on what is already on the
    // pen and is proposed anew.
    EXPECT_EQ(Column(2), QStringList({"1", "5", "3"}));
    EXPECT_TRUE(Control(BrevletControl::Install)->isEnabled());
    EXPECT_TRUE(Control(BrevletControl::PenList)->isEnabled());

    // The last pen goes: nothing to install on.
    ASSERT_TRUE(QFile::remove(Root() + QStringLiteral("TALIPEN.INI")));
    WatcherRescans();
    EXPECT_EQ(ComboItems(BrevletControl::PenList),
              QStringList{QStringLiteral("Please connect Tali!")});
    // An empty second entry says that no other pen took the place.
    EXPECT_EQ(Status(), ChosenPenGoneText(Entry(Root()), QString()));
    for (BrevletControl id : {BrevletControl::PenList, BrevletControl::ModeList,
                              BrevletControl::Install, BrevletControl::Eject})
        EXPECT_FALSE(Control(id)->isEnabled()) << ControlIdNumber(id);
}

TEST_F(BrevletPenRefreshTest, AStickAndAPenMountedHalfwayChangeNothingTheUserChose) {
    SetPenFolders({Root(), Second()});
    Open();
    ChooseSecondPenAndAdjust();
    auto* pWatcher = m_pWindow->findChild<CPenWatcher*>();
    ASSERT_NE(pWatcher, nullptr);

    // A USB stick is mounted and unmounted. The mount watcher fires as the system would for any
    // device (whatever it decides on its own).
    const QString strStick = m_dir.path() + QStringLiteral("/stick");
    ASSERT_TRUE(QDir().mkpath(strStick));
    // Mounting needs rights that not every machine grants; the test is then skipped rather than
    // failed.
    if (!MountTmpfs(strStick))
        GTEST_SKIP() << "mounting is not allowed here";
    {
        // Unmounts the stick at the end of this block, and the check right after it relies on
        // that.
        const CMountGuard stickGuard(strStick);
        ASSERT_TRUE(WriteTestFile(strStick + QStringLiteral("/photo.jpg"), "not a pen"));
        // Gives the watcher time to handle the real mount first. The signal sent afterwards makes
        // the refresh certain, even if the watcher saw no pen and kept quiet.
        QTest::qWait(100);
        Q_EMIT pWatcher->PensChanged();
        ExpectTheUsersChoiceKept();
    }
    ASSERT_FALSE(IsMounted(strStick));
    QTest::qWait(100);
    Q_EMIT pWatcher->PensChanged();
    ExpectTheUsersChoiceKept();

    // Another pen is mounted: the mount table lists it before the pen folders.
    const QString strContent = m_dir.path() + QStringLiteral("/mounted-content/");
    const QString strPoint = m_dir.path() + QStringLiteral("/mounted");
    ASSERT_TRUE(MakeTestPen(strContent));
    ASSERT_TRUE(QDir().mkpath(strPoint));
    // A bind mount shows the prepared pen folder at a second place as a real entry of the mount
    // table, without any device.
    ASSERT_TRUE(
        MountWorks(::mount(QFile::encodeName(strContent).constData(),
                           QFile::encodeName(strPoint).constData(), nullptr, MS_BIND, nullptr),
                   QStringLiteral("a bind mount on ") + strPoint));
    // Created right after the mount succeeded, so that the folder is released even if a later
    // check ends the test.
    const CMountGuard penGuard(strPoint);
    // Nothing is triggered by hand here: the window has to notice the mount on its own, within ten
    // seconds at most.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return ComboItems(BrevletControl::PenList).size() == 3; }, 10000));
    // The new pen stands first, under its mount point and not under the folder with its content.
    EXPECT_EQ(ComboItems(BrevletControl::PenList).front(), Entry(strPoint + u'/'));
    ExpectTheUsersChoiceKept();

    ExpectInstalledOnTheSecondPen();
    // The book must not have gone to the pen that now holds the first place in the list.
    EXPECT_FALSE(QFile::exists(strPoint + QStringLiteral("/USER/CUSTOM/007.dcs")));
}

TEST_F(BrevletDlgTest, ThePageListIsRebuiltWheneverTheTableIsLoaded) {
    // Both modules are installable, so choosing the other one changes the mode without blocking
    // the install.
    ASSERT_TRUE(MakeTestPen(Root(), 7, QStringLiteral("GENERAL:1|VARUDIRI:1"), 1));
    Open();
    auto* pPages = Control<QComboBox>(BrevletControl::Page);
    // The three ways that load the table again. Choosing the pen that is already selected counts
    // as well.
    const struct {
        const char* pWhat;
        std::function<void()> reload;
    } kCases[] = {
        {"Default", [&] { Click(BrevletControl::Default); }},
        {"a pen chosen", [&] { Q_EMIT Control<QComboBox>(BrevletControl::PenList)->activated(0); }},
        {"a mode chosen",
         [&] {
             Control<QComboBox>(BrevletControl::ModeList)->setCurrentIndex(0);
             Q_EMIT Control<QComboBox>(BrevletControl::ModeList)->activated(0);
         }},
    };
    for (const auto& testCase : kCases) {
        SCOPED_TRACE(testCase.pWhat);
        // Moves the page list to page 5 first; without this, index 0 afterwards would prove
        // nothing.
        Table()->selectRow(4);
        ASSERT_EQ(pPages->currentIndex(), 4);
        testCase.reload();
        EXPECT_EQ(pPages->currentIndex(), 0);
        EXPECT_EQ(pPages->currentText(), QStringLiteral("Page - 1"));
    }
    // A language switch: the page list speaks the new language, the selected page stays.
    for (unsigned nLanguage = 0; nLanguage < 3; ++nLanguage) {
        SCOPED_TRACE(nLanguage);
        // A switch of language only renames the entries, so here index 4 has to stay, in contrast
        // to the cases above.
        Table()->selectRow(4);
        m_pWindow->OnLanguageCommand(CLanguageCatalogue::kFirstLanguageId + nLanguage);
        QStringList labels;
        for (int p = 1; p <= 12; ++p)
            labels.append(CPageTable::PageLabel(p));
        EXPECT_EQ(ComboItems(BrevletControl::Page), labels);
        EXPECT_EQ(Column(0), labels);
        EXPECT_EQ(pPages->currentIndex(), 4);
    }
    EXPECT_EQ(ComboItems(BrevletControl::Page).front(), QStringLiteral("Page - 1"));
}

// --- the status line ------------------------------------------------------------------------

TEST_F(BrevletPenRefreshTest, EveryStatusTextCanBeReadWholeInEveryLanguage) {
    SetPenFolders({Root(), Second()});
    Open();
    // Puts page 2 on paper 5 and leaves pages 1 and 3 on their own, which the refusals below are
    // built on.
    ChooseSecondPenAndAdjust();
    auto* pStatus = Control<QLabel>(BrevletControl::Status);
    for (unsigned nLanguage = 0; nLanguage < 3; ++nLanguage) {
        SCOPED_TRACE(nLanguage);
        m_pWindow->OnLanguageCommand(CLanguageCatalogue::kFirstLanguageId + nLanguage);
        // Texts the user meets in the window (page 3 keeps paper 3 across the switches, and so
        // does the kind of adjustment last chosen).
        Control<QRadioButton>(BrevletControl::LocalAdjustment)->setChecked(true);
        // Page 1 asks for paper 3, which page 3 holds, so this is refused in each pass and the
        // table never changes.
        ApplyLocal(0, QStringLiteral("3"));
        EXPECT_EQ(Status(),
                  BrevletText("Text[21]",
                              "Coordinate paper has been used, please write the number of idle!"));
        EXPECT_TRUE(ShowsWholeText(pStatus)) << Status().toStdString();
        Control<QRadioButton>(BrevletControl::OverallAdjustment)->setChecked(true);
        // With papers 1, 5 and 3 a shift by 99 fails in either direction: 5 + 99 is 104, above
        // 100, and 1 - 99 is below 1.
        Control<QLineEdit>(BrevletControl::Interval)->setText(QStringLiteral("99"));
        Click(BrevletControl::Apply);
        EXPECT_EQ(Status(),
                  BrevletText("Text[22]", "Beyond the limit of the number of coordinate paper!"));
        EXPECT_TRUE(ShowsWholeText(pStatus)) << Status().toStdString();
        // Every text of the catalogue.
        for (int n = 0; n < 40; ++n) {
            // The empty default marks numbers without a text. The temporary behind constData()
            // lives until the end of this statement, so it must not be moved into a pointer
            // variable of its own.
            const QString strText =
                BrevletText(QStringLiteral("Text[%1]").arg(n).toLatin1().constData(), "");
            if (strText.isEmpty())
                continue;
            // Set directly, because many of these texts come up only in situations this test does
            // not create.
            m_pWindow->SetStatus(strText);
            EXPECT_EQ(Status(), strText);
            EXPECT_TRUE(ShowsWholeText(pStatus)) << strText.toStdString();
        }
    }
    // The longest: a pen gone, with both entries.
    ASSERT_TRUE(QFile::remove(Second() + QStringLiteral("TALIPEN.INI")));
    WatcherRescans();
    EXPECT_EQ(Status(), ChosenPenGoneText(Entry(Second()), Entry(Root())));
    EXPECT_TRUE(ShowsWholeText(pStatus)) << Status().toStdString();
}
