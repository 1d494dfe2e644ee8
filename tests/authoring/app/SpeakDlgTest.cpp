// The Speak window's reason line as the user types an OID.
#include "authoring/app/SpeakDlg.h"
#include "support/WindowTest.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const char* const kOidReason = "The OID must be a number from 1 to 65232.";

class SpeakDlgTest : public WindowTest {};

} // namespace

TEST_F(SpeakDlgTest, TheOidReasonFollowsTheOidBoxAsItIsTyped) {
    CSpeakDlg dialog(SoundEncoding{});
    dialog.m_strText = QStringLiteral("Hello");
    dialog.show();
    auto* pOid = dialog.findChild<QLineEdit*>(QStringLiteral("Oid"));
    auto* pText = dialog.findChild<QPlainTextEdit*>(QStringLiteral("Text"));
    auto* pReason = dialog.findChild<QLabel*>(QStringLiteral("Reason"));
    ASSERT_TRUE(pOid && pText && pReason);
    pOid->setText(QStringLiteral("6523"));
    QTest::keyClicks(pOid, QStringLiteral("3"));
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("Store")), Qt::LeftButton);
    ASSERT_EQ(pReason->text(), QLatin1String(kOidReason));
    ASSERT_TRUE(dialog.isVisible());

    // Each step edits the OID box as the user does, one key at a time; the reason line after it.
    enum class Edit { Type, Backspace, SelectAllAndType };
    const struct {
        Edit edit;
        const char* pKeys;
        const char* pReason;
    } kSteps[] = {
        {Edit::Backspace, "", ""},     // 6523: the reason goes at once
        {Edit::Type, "3", kOidReason}, // 65233 again
        {Edit::SelectAllAndType, "0", kOidReason},
        {Edit::Type, "7", ""},             // 07
        {Edit::Backspace, "", kOidReason}, // 0 is no OID: said as it is typed
        {Edit::Backspace, "", kOidReason}, // emptied: what was shown stays
        {Edit::Type, "12", ""},
    };
    for (const auto& step : kSteps) {
        SCOPED_TRACE(pOid->text().toStdString() + " then " + step.pKeys);
        if (step.edit == Edit::Backspace)
            QTest::keyClick(pOid, Qt::Key_Backspace);
        if (step.edit == Edit::SelectAllAndType)
            pOid->selectAll();
        QTest::keyClicks(pOid, QLatin1String(step.pKeys));
        EXPECT_EQ(pReason->text(), QLatin1String(step.pReason));
        EXPECT_EQ(dialog.m_strReason, pReason->text());
    }

    // A reason about the text is no business of the OID box.
    pText->setPlainText(QStringLiteral("   "));
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("Store")), Qt::LeftButton);
    ASSERT_EQ(pReason->text(), QStringLiteral("the text is empty"));
    QTest::keyClicks(pOid, QStringLiteral("3"));
    EXPECT_EQ(pReason->text(), QStringLiteral("the text is empty"));
    dialog.reject();
}
