/*
 * Tests the small parts that windows are put together from, each on its own: number arrows, system
 * menu and its button, digit validator, group box style and control texts. Most tests build real
 * widgets, drive them with clicks, keys or triggers, and read the result from texts and signal
 * spies. The button's sign and the group box frame are judged by their rendered pixels. The
 * widgets need a running QApplication, and one test replaces its style for a while and has to put
 * it back.
 */
#include "shared/IniFile.h"
#include "shared/LanguageCatalogue.h"
#include "shared/ui/ControlId.h"
#include "shared/ui/ControlText.h"
#include "shared/ui/DigitsValidator.h"
#include "shared/ui/GroupBoxFrameStyle.h"
#include "shared/ui/SystemMenu.h"
#include "shared/ui/SystemMenuButton.h"
#include "shared/ui/TitleNumberSpin.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The numbers are given explicitly because ControlIdOf returns the plain number, 7 for Box.
enum class SampleControl { Caption = 5, Go = 6, Box = 7, Edit = 8 };

} // namespace

TEST(TitleNumberSpin, ArrowsAndKeysStepRoundWithinTheRange) {
    for (int nMax : {100, 999}) {
        SCOPED_TRACE(nMax);
        QWidget window;
        auto* pEdit = new QLineEdit(&window);
        auto* pSpin = new CTitleNumberSpin(pEdit, nMax, &window);
        // A height of 34 leaves 17 for each arrow, which the geometry checks below rely on.
        pSpin->setGeometry(0, 0, 18, 34);
        window.show();
        QSignalSpy stepped(pSpin, &CTitleNumberSpin::Stepped);
        const QString strMax = QString::number(nMax).rightJustified(3, u'0');

        // One digit goes in and three come out: a step reads the number and writes it back padded
        // with zeros.
        pEdit->setText(QStringLiteral("5"));
        QTest::mouseClick(pSpin->UpButton(), Qt::LeftButton);
        EXPECT_EQ(pEdit->text(), QStringLiteral("006"));
        QTest::mouseClick(pSpin->DownButton(), Qt::LeftButton);
        EXPECT_EQ(pEdit->text(), QStringLiteral("005"));
        // The range is 1 to nMax, without 0: up from the maximum gives 001, and down from 001
        // gives the maximum again.
        pEdit->setText(strMax);
        // The key goes to the edit, not to the spin, so the spin has to watch the keys of the edit
        // it was given.
        QTest::keyClick(pEdit, Qt::Key_Up);
        EXPECT_EQ(pEdit->text(), QStringLiteral("001"));
        QTest::keyClick(pEdit, Qt::Key_Down);
        EXPECT_EQ(pEdit->text(), strMax);
        // An empty edit is no obstacle; one step up gives 001.
        pEdit->setText(QString());
        pSpin->Step(1);
        EXPECT_EQ(pEdit->text(), QStringLiteral("001"));
        pSpin->Step(2);
        EXPECT_EQ(pEdit->text(), QStringLiteral("001"));
        // Six signals for six actions: two clicks, two keys and two calls of Step, including the
        // one that left 001 in place.
        EXPECT_EQ(stepped.count(), 6);

        // The arrows share the height, one above the other.
        EXPECT_EQ(pSpin->UpButton()->geometry(), QRect(0, 0, 18, 17));
        EXPECT_EQ(pSpin->DownButton()->geometry(), QRect(0, 17, 18, 17));

        // A disabled edit takes no step.
        pEdit->setEnabled(false);
        pSpin->Step(1);
        EXPECT_EQ(pEdit->text(), QStringLiteral("001"));
    }
}

TEST(SystemMenu, AboutThenTheLanguagesEachWithItsCommand) {
    QTemporaryDir dir;
    const QString strFolder = dir.path() + u'/';
    ASSERT_TRUE(WriteProfileString(QStringLiteral("Language"), QStringLiteral("LangMax"),
                                   QStringLiteral("3"), strFolder + QStringLiteral("Language.ini"),
                                   TextEncoding::Utf16LE));
    CLanguageCatalogue catalogue(CatalogueProgram::Brevlet, strFolder, strFolder);

    QWidget window;
    // Menu and button live on the stack although the window is their parent. Declared after it,
    // they are destroyed first and leave its list of children, so the window does not delete them.
    CSystemMenu menu(QStringLiteral("About Brevlet"), catalogue, &window);
    ASSERT_EQ(menu.actions().size(), 5);
    EXPECT_EQ(menu.actions()[0], menu.AboutAction());
    EXPECT_EQ(menu.AboutAction()->text(), QStringLiteral("About Brevlet"));
    EXPECT_TRUE(menu.actions()[1]->isSeparator());

    QSignalSpy about(&menu, &CSystemMenu::AboutChosen);
    QSignalSpy language(&menu, &CSystemMenu::LanguageChosen);
    // Entry 4 is the third language, after About and the separator, hence command 0x8004.
    menu.actions()[4]->trigger();
    ASSERT_EQ(language.count(), 1);
    EXPECT_EQ(language[0][0].toUInt(), 0x8004u);
    EXPECT_EQ(about.count(), 0);
    menu.AboutAction()->trigger();
    EXPECT_EQ(about.count(), 1);
    EXPECT_EQ(language.count(), 1);

    CSystemMenuButton button(&menu, &window);
    EXPECT_EQ(button.objectName(), QStringLiteral("systemMenuButton"));
    EXPECT_EQ(button.text(), QStringLiteral("\u2630"));
    EXPECT_TRUE(button.autoRaise());
    // The sign is painted, not written: three bars in the text colour, at any size.
    EXPECT_EQ(button.toolButtonStyle(), Qt::ToolButtonIconOnly);
    const QColor text = button.palette().color(QPalette::ButtonText);
    for (int nSize : {16, 32}) {
        SCOPED_TRACE(nSize);
        const QImage icon = button.icon().pixmap(nSize).toImage();
        int nBars = 0;
        bool bOnBar = false;
        for (int y = 0; y < icon.height(); ++y) {
            // Walks down the middle column and counts where a bar begins. Rows of off, on, on,
            // off, on give 2: the second "on" follows another and adds nothing. Only opaque pixels
            // in exactly the text colour count, so softened edges belong to no bar.
            const QColor pixel = icon.pixelColor(icon.width() / 2, y);
            const bool bBar = pixel.alpha() == 255 && pixel.rgb() == text.rgb();
            nBars += bBar && !bOnBar ? 1 : 0;
            bOnBar = bBar;
        }
        EXPECT_EQ(nBars, 3);
    }
}

// The regular expression serves as the reference, and the validator must return the same state for
// each text. "12345" fits a limit of 5 but not 3; the Arabic-Indic and full-width digits are in
// the list because only 0 to 9 may pass.
TEST(DigitsValidator, AcceptsWhatTheDigitsPatternAccepts) {
    for (int nMax : {3, 5}) {
        const CDigitsValidator digits(nMax);
        const QRegularExpressionValidator pattern(
            QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(nMax)));
        for (QString strText :
             {QString(), QStringLiteral("0"), QStringLiteral("007"), QStringLiteral("12345"),
              QStringLiteral("123456"), QStringLiteral("12a"), QStringLiteral(" 1"),
              QStringLiteral("-1"), QStringLiteral("\u0661\u0662"), QStringLiteral("\uFF11")}) {
            SCOPED_TRACE(strText.toStdString() + " of at most " + std::to_string(nMax));
            // validate() takes text and position by reference and may change them, so each
            // validator gets its own.
            QString strCopy = strText;
            int nPos = 0;
            int nPatternPos = 0;
            EXPECT_EQ(digits.validate(strCopy, nPos), pattern.validate(strText, nPatternPos));
        }
    }
}

TEST(GroupBoxFrameStyle, DrawsWhatFusionDraws) {
    // Titled, untitled and with a check box: the frame sits where Fusion puts it, pixel for pixel.
    CGroupBoxFrameStyle frameStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // A second, separate Fusion instance as the reference, since the first one was handed to the
    // style under test.
    std::unique_ptr<QStyle> pFusion(QStyleFactory::create(QStringLiteral("Fusion")));
    for (int nCase = 0; nCase < 3; ++nCase) {
        SCOPED_TRACE(nCase);
        // Case 0 has a title, case 1 none and case 2 a check box. The size is the same for both
        // styles, so whole images can be compared.
        auto grab = [nCase](QStyle* pStyle) {
            QGroupBox box(nCase == 1 ? QString() : QStringLiteral("Group"));
            box.setCheckable(nCase == 2);
            box.setStyle(pStyle);
            box.resize(120, 60);
            return box.grab().toImage();
        };
        const QImage fusion = grab(pFusion.get());
        EXPECT_EQ(grab(&frameStyle), fusion);
        // The frame is there at all: the box is not one flat colour.
        EXPECT_NE(fusion.pixel(1, 50), fusion.pixel(60, 50));
    }
}

TEST(GroupBoxFrameStyle, TakesOverFusionOnlyAsTheApplicationStyle) {
    // Kept by name, not by pointer: QApplication deletes the old style when a new one is set.
    const QString strBefore = QApplication::style()->name();
    QApplication::setStyle(QStringLiteral("Windows"));
    InstallGroupBoxFrameStyle();
    EXPECT_EQ(dynamic_cast<CGroupBoxFrameStyle*>(QApplication::style()), nullptr);
    QApplication::setStyle(QStringLiteral("Fusion"));
    InstallGroupBoxFrameStyle();
    EXPECT_NE(dynamic_cast<CGroupBoxFrameStyle*>(QApplication::style()), nullptr);
    // The style belongs to the whole process, so later tests would otherwise draw with the
    // replaced one.
    QApplication::setStyle(strBefore);
}

TEST(ControlText, LabelsButtonsAndGroupBoxesTakeTheirTexts) {
    QWidget window;
    auto* pCaption = new QLabel(&window);
    auto* pGo = new QPushButton(&window);
    auto* pBox = new QGroupBox(&window);
    auto* pEdit = new QLineEdit(&window);
    SetControlId(pCaption, SampleControl::Caption);
    SetControlId(pGo, SampleControl::Go);
    SetControlId(pBox, SampleControl::Box);
    SetControlId(pEdit, SampleControl::Edit);
    EXPECT_EQ(FindControl<QPushButton>(&window, SampleControl::Go), pGo);
    EXPECT_EQ(ControlIdOf(pBox), 7);

    // Without a catalogue every control shows its default.
    const ControlText kTexts[] = {
        {SampleControl::Caption, "Button[0]", "Title:"},
        {SampleControl::Go, "Button[1]", "&Install"},
        {SampleControl::Box, "Button[2]", "Pen"},
        {SampleControl::Edit, "Button[3]", "never shown"},
        {99, "Button[4]", "no such control"},
    };
    // Two entries must have no effect: the line edit has a matching id but is not a kind of
    // control that takes a text, and no control carries id 99.
    ApplyControlTexts(&window, QStringLiteral("Brevlet"), kTexts);
    EXPECT_EQ(pCaption->text(), QStringLiteral("Title:"));
    EXPECT_EQ(pGo->text(), QStringLiteral("&Install"));
    EXPECT_EQ(pBox->title(), QStringLiteral("Pen"));
    EXPECT_EQ(pEdit->text(), QString());
}
