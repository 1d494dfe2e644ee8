// The sound list's loudness column, the loudness plot, Even Loudness and Trim Silence in the main
// window, on sounds made by sox and lame at different levels.
#include "authoring/app/EvenLoudnessDlg.h"
#include "authoring/app/LexmoraControl.h"
#include "authoring/app/LexmoraDlg.h"
#include "authoring/app/LoudnessColumnFiller.h"
#include "authoring/app/LoudnessColumnModel.h"
#include "authoring/app/LoudnessDlg.h"
#include "authoring/app/LoudnessPlot.h"
#include "authoring/app/SoundListPanel.h"
#include "authoring/project/BookLoudness.h"
#include "authoring/project/Project.h"
#include "shared/ui/ControlId.h"
#include "support/SoxSounds.h"
#include "support/TestFiles.h"
#include "support/WindowTest.h"

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>

#include <gtest/gtest.h>
#include <memory>

namespace {

// The sounds of the book: their names and their sines' peaks (dBFS), mono, so that their
// integrated loudness is about 3 LU below the peak.
const struct {
    // Path below the book's folder. A name under B/ belongs to group B, so 00001.mp3 and
    // B/00001.mp3 are two sounds of one OID and share a row in the list.
    const char* pName;
    double dDbfs;
} kSounds[] = {
    {"00001.mp3", -20},   {"00002.mp3", -12},   {"00003.mp3", -30},
    {"B/00001.mp3", -17}, {"B/00004.mp3", -25}, {"title.mp3", -22},
};

// Each test gets a freshly made book on disk, opened in a real main window. The tests act through
// that window and then compare what it shows with the files themselves, measured or read again.
class LoudnessWindowTest : public WindowTest {
protected:
    // Ends in a slash, so that the names of kSounds can be appended as they are.
    QString Folder() const { return m_dir.path() + QStringLiteral("/Book/"); }

    void SetUp() override {
        WindowTest::SetUp();
        qputenv("TALI_PEN_ROOTS", QByteArray());
        // Figures measured here never reach the user's cache, nor come from it.
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_dir.path() + QStringLiteral("/cache")));
        // Makes the book's folder and its B subfolder in one call, since mkpath creates missing
        // parents too.
        ASSERT_TRUE(QDir().mkpath(Folder() + QStringLiteral("B")));
        ASSERT_TRUE(
            WriteTestFile(Folder() + QStringLiteral("Book.lmp"), "[CONFIG]\r\nBOOKNAME=Book\r\n"));
        // One segment per sound: 2.5 seconds of a 440 Hz sine at the given level.
        for (const auto& sound : kSounds)
            ASSERT_TRUE(MakeSoxMp3(Folder() + QLatin1String(sound.pName), {{2.5, sound.dDbfs, 440}},
                                   1, 44100, 64));
        // Opened last, when the project file and the sounds exist and the cache folder is
        // redirected, because the window reads the book as it is built.
        m_pWindow =
            std::make_unique<CLexmoraDlg>(*m_pCatalogue, Folder() + QStringLiteral("Book.lmp"));
        m_pWindow->show();
    }

    void TearDown() override {
        // The window goes first, while the environment it was opened in still holds and before the
        // base class cleans up.
        m_pWindow.reset();
        qunsetenv("XDG_CACHE_HOME");
        qunsetenv("TALI_PEN_ROOTS");
        WindowTest::TearDown();
    }

    CSoundListPanel& Panel() const { return m_pWindow->SoundPanel(); }
    const CSoundListModel& Rows() const { return m_pWindow->Project().m_lstSounds; }
    // Asks the model behind the view, so this is the text the user sees. Row numbers from RowOf
    // are used here as they are, which needs the view to keep the order of the project's list.
    QString ColumnText(int nRow) const {
        const QAbstractItemModel* pModel = m_pWindow->SoundList()->model();
        return pModel->data(pModel->index(nRow, CLoudnessColumnModel::kLoudnessColumn)).toString();
    }
    // Gives -1 when no row has the OID. Rows are looked up by OID rather than by file name because
    // the file behind a row changes with the shown group.
    int RowOf(const QString& strOid) const {
        for (int i = 0; i < Rows().Count(); ++i) {
            if (Rows().Row(i).Oid().compare(strOid, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }
    QList<int> SelectedRows() const {
        QList<int> rows;
        for (const QModelIndex& index : m_pWindow->SoundList()->selectionModel()->selectedRows())
            rows.append(index.row());
        return rows;
    }
    // Finds an action by its object name, not by its menu text; nullptr if the window has none of
    // that name.
    QAction* Entry(const char* pName) const {
        return m_pWindow->findChild<QAction*>(QLatin1String(pName));
    }
    static double Measured(const QString& strPath) {
        const ResultOf<LoudnessFigures> figures = MeasureLoudness(strPath);
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function
        // returning double cannot do. After a failure the test goes on with whatever figure is in
        // the result.
        EXPECT_TRUE(figures) << strPath.toStdString() << ": " << figures.strError.toStdString();
        return figures.value.dIntegrated;
    }
    // The figure a column text shows ("-23.1", in LUFS).
    static double ShownFigure(const QString& strText) {
        bool bOk = false;
        const double d = strText.toDouble(&bOk);
        // Texts that are no figure, such as the ellipsis, "silence" or "?", fail here, so a caller
        // also proves that the row has been measured.
        EXPECT_TRUE(bOk) << strText.toStdString();
        return d;
    }
    // Every row with a sound in the shown group shows its figure, as measured of its file now.
    void ExpectColumnMatchesTheFiles() {
        for (int nRow = 0; nRow < Rows().Count(); ++nRow) {
            const QString& strPath = Rows().Row(nRow).Path();
            SCOPED_TRACE(strPath.toStdString());
            if (strPath.isEmpty()) {
                EXPECT_EQ(ColumnText(nRow), QString());
                continue;
            }
            const double dMeasured = Measured(strPath);
            // The text has one decimal, so rounding alone can put it up to 0.05 off: -23.14 is
            // shown as -23.1.
            EXPECT_NEAR(ShownFigure(ColumnText(nRow)), dMeasured, 0.05);
            const SoundLoudness* pKept = Panel().LoudnessColumn().Loudness(strPath);
            // Guards the dereference below. A fatal failure leaves this helper but not the test
            // that called it.
            ASSERT_NE(pKept, nullptr);
            EXPECT_NEAR(pKept->figures.dIntegrated, dMeasured, 0.05);
        }
    }

    std::unique_ptr<CLexmoraDlg> m_pWindow;
};

} // namespace

TEST_F(LoudnessWindowTest, TheColumnFillsInAfterTheListShowsAndFollowsTheGroup) {
    QTableView* pList = m_pWindow->SoundList();
    // Six files make four rows: the two sounds of OID 00001 share one, and title.mp3 has none.
    ASSERT_EQ(Rows().Count(), 4); // 00001 (A and B), 00002, 00003, 00004 (B only)
    const int nColumn = CLoudnessColumnModel::kLoudnessColumn;
    EXPECT_EQ(pList->model()->headerData(nColumn, Qt::Horizontal).toString(),
              QStringLiteral("LUFS"));
    // Shown right after Time: the path column between them is hidden.
    EXPECT_FALSE(pList->isColumnHidden(nColumn));
    EXPECT_GT(pList->columnWidth(nColumn), 0);
    EXPECT_TRUE(pList->isColumnHidden(SoundRow::kPath));
    // Visual positions count hidden columns as well, hence 2 and not 1: Time, the hidden path,
    // then the loudness.
    EXPECT_EQ(pList->horizontalHeader()->visualIndex(nColumn),
              pList->horizontalHeader()->visualIndex(SoundRow::kTime) + 2);
    // The list is there before any figure: nothing was measured while it was read.
    EXPECT_EQ(ColumnText(RowOf(QStringLiteral("00001"))), QStringLiteral("\u2026"));
    EXPECT_EQ(ColumnText(RowOf(QStringLiteral("00004"))), QString()); // no sound in group A

    // The wait keeps the event loop running, which lets the filler go on and the column be
    // updated.
    QTRY_VERIFY_WITH_TIMEOUT(!Panel().LoudnessFiller().IsMeasuring(), 30000);
    ExpectColumnMatchesTheFiles();
    // The levels differ, and so do the figures.
    EXPECT_LT(ShownFigure(ColumnText(RowOf(QStringLiteral("00003")))),
              ShownFigure(ColumnText(RowOf(QStringLiteral("00001")))) - 5);
    // The peaks lie 8 dB apart here (-12 against -20) and 10 dB in the check above (-30 against
    // -20), so a margin of 5 holds even if the encoder shifts the levels a little.
    EXPECT_GT(ShownFigure(ColumnText(RowOf(QStringLiteral("00002")))),
              ShownFigure(ColumnText(RowOf(QStringLiteral("00001")))) + 5);
    const QString strGroupA = ColumnText(RowOf(QStringLiteral("00001")));

    // Group B: the figures of group A's sounds are gone at once, and B's come in their place.
    QTest::mouseClick(FindControl<QRadioButton>(m_pWindow.get(), LexmoraControl::GroupB),
                      Qt::LeftButton);
    // Proves that the click has already pointed the rows at group B's files; the checks that
    // follow mean nothing otherwise.
    ASSERT_EQ(Rows().Row(RowOf(QStringLiteral("00004"))).Path(),
              Folder() + QStringLiteral("B/00004.mp3"));
    // OID 00002 has no sound in group B, so its cell must be empty rather than keep group A's
    // figure.
    EXPECT_EQ(ColumnText(RowOf(QStringLiteral("00002"))), QString());
    // Either the ellipsis or group B's figure will do at this point; what must not be left
    // standing is the figure of group A.
    EXPECT_NE(ColumnText(RowOf(QStringLiteral("00001"))), strGroupA);
    QTRY_VERIFY_WITH_TIMEOUT(!Panel().LoudnessFiller().IsMeasuring(), 30000);
    ExpectColumnMatchesTheFiles();
    // The two sounds of this OID have peaks 3 dB apart (-20 and -17), so their figures differ even
    // at one decimal.
    EXPECT_NE(ColumnText(RowOf(QStringLiteral("00001"))), strGroupA);

    // Back to group A: from the cache, the same figures as before.
    QTest::mouseClick(FindControl<QRadioButton>(m_pWindow.get(), LexmoraControl::GroupA),
                      Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!Panel().LoudnessFiller().IsMeasuring(), 30000);
    EXPECT_EQ(ColumnText(RowOf(QStringLiteral("00001"))), strGroupA);

    // A sound of silence says so; one that cannot be decoded says why in its tooltip.
    ASSERT_TRUE(MakeSoxMp3(Folder() + QStringLiteral("00005.mp3"), {{1.5, 0, 0}}, 1, 44100, 64));
    ASSERT_TRUE(WriteTestFile(Folder() + QStringLiteral("00006.mp3"), PatternBytes(3000, 7)));
    // The two files were written behind the window's back; they get rows when the folder is read
    // again.
    QTest::mouseClick(FindControl<QAbstractButton>(m_pWindow.get(), LexmoraControl::Refresh),
                      Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!Panel().LoudnessFiller().IsMeasuring(), 30000);
    EXPECT_EQ(ColumnText(RowOf(QStringLiteral("00005"))), QStringLiteral("silence"));
    EXPECT_EQ(ColumnText(RowOf(QStringLiteral("00006"))), QStringLiteral("?"));
    const QAbstractItemModel* pModel = pList->model();
    const QString strWhy =
        pModel->data(pModel->index(RowOf(QStringLiteral("00006")), nColumn), Qt::ToolTipRole)
            .toString();
    // Compared with the error of measuring the file directly, so the wording is not fixed here.
    // The next check rules out that both are empty.
    EXPECT_EQ(strWhy, MeasureLoudness(Folder() + QStringLiteral("00006.mp3")).strError);
    EXPECT_FALSE(strWhy.isEmpty());
    EXPECT_EQ(ColumnText(RowOf(QStringLiteral("00001"))), strGroupA);
}

TEST_F(LoudnessWindowTest, ThePlotHasADotPerSoundAndADoubleClickSelectsItsRow) {
    QAction* pLoudness = Entry("LoudnessAction");
    ASSERT_NE(pLoudness, nullptr);
    EXPECT_EQ(pLoudness->text(), QStringLiteral("Loudness..."));
    EXPECT_TRUE(m_pWindow->SystemMenu()->actions().contains(pLoudness));
    // Starts at a value no plot can give: if the queued function never runs, the count check after
    // the trigger fails.
    int nDots = -1;
    QStringList standOuts;
    QString strToolTip;
    QList<int> selectedA;
    QList<int> selectedB;
    int nGroupAfterB = -1;
    // Runs while trigger() has the dialog open. It collects what it sees into the locals above,
    // which it holds by reference, and they are judged after the dialog has ended.
    m_prompts.QueueDialog([&](QDialog& dialog) -> int {
        auto& loudness = static_cast<CLoudnessDlg&>(dialog);
        // The function stands in for the user and shows the dialog itself: the plot must be laid
        // out before the dots' positions can be clicked.
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !loudness.IsMeasuring(); }, 30000));
        CLoudnessPlot* pPlot = loudness.Plot();
        nDots = pPlot->DotCount();
        for (int i = 0; i < loudness.StandOuts()->topLevelItemCount(); ++i)
            standOuts.append(loudness.StandOuts()->topLevelItem(i)->text(0));
        // Looks a dot up by its sound's name, as the order of the dots is not assumed. A missing
        // one is reported without stopping, since the lambda has to return a point.
        auto dotOf = [&](const QString& strName) {
            for (int i = 0; i < pPlot->DotCount(); ++i) {
                if (pPlot->DotSound(i).item.strName == strName)
                    return pPlot->DotCenter(i).toPoint();
            }
            ADD_FAILURE() << "no dot of " << strName.toStdString();
            return QPoint();
        };
        // Hovering names the sound.
        const QPoint quiet = dotOf(QStringLiteral("00003.mp3"));
        // Sent directly instead of moving the mouse, so there is no hover delay to wait for and
        // the tooltip's text can be read at once.
        QHelpEvent help(QEvent::ToolTip, quiet, pPlot->mapToGlobal(quiet));
        QApplication::sendEvent(pPlot, &help);
        strToolTip = QToolTip::text();
        QTest::mouseDClick(pPlot, Qt::LeftButton, {}, quiet);
        // Read while the dialog is still open: the double click has to reach the main window's
        // list right away, not when the dialog closes.
        selectedA = SelectedRows();
        // A sound of group B shows that group first.
        QTest::mouseDClick(pPlot, Qt::LeftButton, {}, dotOf(QStringLiteral("B/00004.mp3")));
        selectedB = SelectedRows();
        nGroupAfterB = m_pWindow->Project().m_nSoundGroup;
        return int(QDialog::Rejected);
    });
    pLoudness->trigger();
    // The plot covers both groups and title.mp3, unlike the list, which shows one group at a time.
    EXPECT_EQ(nDots, static_cast<int>(std::size(kSounds)));
    // The quietest and the loudest are more than 3 LU from the median.
    EXPECT_TRUE(standOuts.contains(QStringLiteral("00003.mp3")))
        << standOuts.join(u' ').toStdString();
    EXPECT_TRUE(standOuts.contains(QStringLiteral("00002.mp3")))
        << standOuts.join(u' ').toStdString();
    // In order the peaks are -30, -25, -22, -20, -17 and -12, with the median midway between -22
    // and -20, at -21. 00003 and 00002 are 9 away from it, but 00001 only 1, within the 3 LU.
    EXPECT_FALSE(standOuts.contains(QStringLiteral("00001.mp3")));
    EXPECT_TRUE(strToolTip.startsWith(QStringLiteral("00003.mp3: "))) << strToolTip.toStdString();
    EXPECT_EQ(selectedA, QList<int>{RowOf(QStringLiteral("00003"))});
    EXPECT_EQ(nGroupAfterB, GroupIndex(SoundGroup::B));
    // The row of an OID is the same in both groups, so it can be looked up now for a selection
    // made earlier.
    EXPECT_EQ(selectedB, QList<int>{RowOf(QStringLiteral("00004"))});
}

TEST_F(LoudnessWindowTest, EvenLoudnessBringsEverySoundToTheTarget) {
    QAction* pEven = Entry("EvenLoudnessAction");
    ASSERT_NE(pEven, nullptr);
    EXPECT_EQ(pEven->text(), QStringLiteral("Even Loudness..."));
    // In the window's menu and in the list's.
    int nMenus = 0;
    // An action's associated objects can be more than menus, so those of another type are passed
    // over; each menu adds 1.
    for (QObject* pObject : pEven->associatedObjects())
        nMenus += qobject_cast<QMenu*>(pObject) != nullptr;
    EXPECT_EQ(nMenus, 2);

    Panel().OnSelectAll(); // all the book's sounds are chosen in the dialog all the same
    // Kept in the order of kSounds, so that the same index finds the name and the bytes after the
    // undo.
    QList<QByteArray> before;
    for (const auto& sound : kSounds)
        before.append(ReadTestFile(Folder() + QLatin1String(sound.pName)));
    bool bProposedSelected = false;
    double dProposed = 0;
    // Notes what the dialog proposes, then changes its fields and accepts, as a user would. With
    // the selection option left on, the sounds without a row in the list would not be sure to be
    // included.
    m_prompts.QueueDialog([&](QDialog& dialog) {
        auto& even = static_cast<CEvenLoudnessDlg&>(dialog);
        bProposedSelected = even.m_bSelectedOnly;
        dProposed = even.m_dTarget;
        even.m_bSelectedOnly = false;
        even.m_bMedian = false;
        return int(QDialog::Accepted);
    });
    pEven->trigger();
    EXPECT_TRUE(bProposedSelected);
    EXPECT_EQ(dProposed, -16.0);
    // Fatal, because last() must not be called on an empty list.
    ASSERT_FALSE(m_prompts.m_asked.isEmpty());
    const QString strReport = m_prompts.m_asked.last();
    EXPECT_TRUE(strReport.startsWith(QStringLiteral("Target: -16.0 LUFS, the true peak at most "
                                                    "-1.0 dBTP\nSounds: 6\n")))
        << strReport.toStdString();
    EXPECT_TRUE(strReport.endsWith(QStringLiteral("\nFailed: 0"))) << strReport.toStdString();
    for (const auto& sound : kSounds) {
        SCOPED_TRACE(sound.pName);
        // 00003 has to rise by about 17 LU (from about -33) and 00002 to drop by about 1 (from
        // about -15). A sine at -16 LUFS peaks near -13 dB, well under the -1 dBTP limit, so the
        // limit holds none of them back.
        EXPECT_NEAR(Measured(Folder() + QLatin1String(sound.pName)), -16.0, 0.75);
    }
    // The list was read again, and its column shows the new figures.
    QTRY_VERIFY_WITH_TIMEOUT(!Panel().LoudnessFiller().IsMeasuring(), 30000);
    ExpectColumnMatchesTheFiles();

    // Undo gives every sound back as it was, the cover too.
    m_pWindow->OnUndo();
    // Byte for byte, not just equally loud: turning the gain back would not be enough. One undo
    // covers the whole run.
    for (qsizetype i = 0; i < before.size(); ++i)
        EXPECT_EQ(ReadTestFile(Folder() + QLatin1String(kSounds[i].pName)), before[i])
            << kSounds[i].pName;
}

TEST_F(LoudnessWindowTest, TrimSilenceAsksOnceAndTakesTheSelectedSoundsSilenceOff) {
    const QString strQuiet = Folder() + QStringLiteral("00003.mp3");
    // Replaces the book's 00003.mp3 by 5.5 seconds: 2 of silence, 2 of tone and 1.5 of silence.
    ASSERT_TRUE(MakeSoxMp3(strQuiet, {{2, 0, 0}, {2, -20, 440}, {1.5, 0, 0}}, 1, 44100, 64));
    const QByteArray untrimmed = ReadTestFile(strQuiet);
    const QByteArray untouched = ReadTestFile(Folder() + QStringLiteral("00001.mp3"));
    QTest::mouseClick(FindControl<QAbstractButton>(m_pWindow.get(), LexmoraControl::Refresh),
                      Qt::LeftButton);
    m_pWindow->SoundList()->selectRow(RowOf(QStringLiteral("00003")));
    // Queued before the trigger, since the question comes up while the action runs.
    m_prompts.QueueAnswer(IUserPrompts::Answer::Yes);
    Entry("TrimSilenceAction")->trigger();
    // Fatal, as the next check reads the first question.
    ASSERT_EQ(m_prompts.m_asked.size(), 1);
    EXPECT_TRUE(m_prompts.m_asked.front().startsWith(
        QStringLiteral("Take the silence off the start and the end of the selected sound?")))
        << m_prompts.m_asked.front().toStdString();
    const ResultOf<LoudnessFigures> trimmed = MeasureLoudness(strQuiet);
    ASSERT_TRUE(trimmed);
    EXPECT_LT(trimmed.value.dLeadingSilence, 0.5);
    EXPECT_LT(trimmed.value.dTrailingSilence, 0.5);
    // Of the 5.5 seconds about 2.4 stay: the 2 seconds of tone with a little around them. A
    // shorter result would mean that the tone itself was cut.
    EXPECT_NEAR(trimmed.value.dSeconds, 2.4, 0.2);
    EXPECT_EQ(ReadTestFile(Folder() + QStringLiteral("00001.mp3")), untouched);
    EXPECT_EQ(FindControl<QLabel>(m_pWindow.get(), LexmoraControl::Status)->text(),
              QStringLiteral("Trim Silence: all 1 trimmed."));

    // No: nothing changes.
    const QByteArray before = ReadTestFile(strQuiet);
    m_pWindow->SoundList()->selectRow(RowOf(QStringLiteral("00003")));
    m_prompts.QueueAnswer(IUserPrompts::Answer::No);
    Entry("TrimSilenceAction")->trigger();
    EXPECT_EQ(ReadTestFile(strQuiet), before);

    // Undo: the silence is back.
    m_pWindow->OnUndo();
    // A single undo goes back past the declined run to the trim, so answering No must not add an
    // undo step of its own.
    EXPECT_EQ(ReadTestFile(strQuiet), untrimmed);
}

TEST_F(LoudnessWindowTest, TheScriptsDraftsShowInTheList) {
    // OID 2 of group A is a draft; OID 1 was recorded, OID 3 is still to record.
    ASSERT_TRUE(WriteTestFile(Folder() + QStringLiteral("Book.script.tsv"),
                              "oid\tgroup\tstate\ttext\n1\tA\trecorded\tone\n2\tA\tdraft\ttwo\n"
                              "3\tA\tto record\tthree\n1\tB\tdraft\tb one\n"));
    // The script file is written after the window opened, so the project has to be read again for
    // its states to show.
    ASSERT_TRUE(m_pWindow->ReloadProject());
    const QAbstractItemModel* pModel = m_pWindow->SoundList()->model();
    // A row without a font of its own yields a default QFont, which counts as not italic.
    const auto italic = [&](int nRow) {
        return pModel->data(pModel->index(nRow, SoundRow::kOid), Qt::FontRole)
            .value<QFont>()
            .italic();
    };
    ASSERT_GE(Rows().Count(), 3);
    // Row 0 is OID 1, which is a draft in group B but recorded in group A. The shown group is A,
    // so its state decides and there is no mark.
    EXPECT_FALSE(italic(0));
    EXPECT_TRUE(italic(1));
    EXPECT_FALSE(italic(2));
    EXPECT_TRUE(pModel->data(pModel->index(1, SoundRow::kOid), Qt::ToolTipRole)
                    .toString()
                    .contains(QStringLiteral("draft")));
    // Recorded over, the mark goes with the next look at the list.
    ASSERT_TRUE(WriteTestFile(Folder() + QStringLiteral("Book.script.tsv"),
                              "oid\tgroup\tstate\ttext\n2\tA\trecorded\ttwo\n"));
    ASSERT_TRUE(m_pWindow->ReloadProject());
    // The lambda still uses the model fetched before the reload, so this also relies on the list
    // keeping the same model when the project is read again.
    EXPECT_FALSE(italic(1));
}
