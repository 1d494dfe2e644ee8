/*
 * Checks how the chosen pen is found again in a new list of pens, and the text that tells the user
 * it is gone. The choice is remembered by its root, not by its place in the list, so the index may
 * change while the pen stays chosen.
 */
#include "pen/PenSelection.h"

#include <gtest/gtest.h>

TEST(PenSelection, TheChosenPenStaysChosenWhileItIsThere) {
    const QList<PenEntry> pens = {
        {QStringLiteral("/media/a/ A (1.0)"), QStringLiteral("/media/a/")},
        {QStringLiteral("/media/b/ B (1.0)"), QStringLiteral("/media/b/")}};
    // An index of 0 stands for both a match and the fallback to the first pen; bKept tells them
    // apart. An empty list gives -1.
    const struct {
        const char* pChosen;
        QList<PenEntry> pens;
        int nIndex;
        bool bKept;
        bool bGone;
    } kCases[] = {
        {"/media/b/", pens, 1, true, false}, {"/media/a/", pens, 0, true, false},
        {"/media/a", pens, 0, false, true}, // a root is compared whole
        {"/media/c/", pens, 0, false, true}, {"/media/c/", {}, -1, false, true},
        {"", pens, 0, false, false}, // nothing was chosen: the first
        {"", {}, -1, false, false},
    };
    for (const auto& testCase : kCases) {
        SCOPED_TRACE(testCase.pChosen);
        const PenReselection selection =
            ReselectPen(testCase.pens, QString::fromLatin1(testCase.pChosen));
        EXPECT_EQ(selection.nIndex, testCase.nIndex);
        EXPECT_EQ(selection.bKept, testCase.bKept);
        EXPECT_EQ(selection.bChosenGone, testCase.bGone);
    }
}

TEST(PenSelection, TheGoneTextNamesBothPens) {
    // With no pen left to select, the second name is empty and the "now selected" part is left
    // out.
    EXPECT_EQ(ChosenPenGoneText(QStringLiteral("/media/a/ A (1.0)"), QString()),
              QStringLiteral("The pen /media/a/ A (1.0) is no longer connected."));
    EXPECT_EQ(
        ChosenPenGoneText(QStringLiteral("/media/a/ A (1.0)"), QStringLiteral("/media/b/ B (1.0)")),
        QStringLiteral(
            "The pen /media/a/ A (1.0) is no longer connected; now selected: /media/b/ B (1.0)."));
}
