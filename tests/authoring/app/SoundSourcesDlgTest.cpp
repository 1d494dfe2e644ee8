// Speak... and Import Table... as a user reaches them: the menu button's entries, the dialogs'
// controls, and the sounds they store with the real espeak-ng, ffmpeg and lame.
#include "authoring/app/ImportTableDlg.h"
#include "authoring/app/LexmoraControl.h"
#include "authoring/app/LexmoraDlg.h"
#include "authoring/app/SpeakDlg.h"
#include "authoring/project/Mp3StreamInfo.h"
#include "shared/ui/ControlId.h"
#include "shared/ui/UserPrompts.h"
#include "support/TestFiles.h"
#include "support/WindowTest.h"

#include <QAction>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>

namespace {

// A project with a single sound, OID 3 in group A, and no folder for group B yet. Menu entries are
// triggered on the real window, while some tests build the dialogs directly to look at them
// without storing anything.
class SoundSourcesDlgTest : public WindowTest {
protected:
    QString Folder() const { return m_dir.path() + QStringLiteral("/Book/"); }

    void SetUp() override {
        WindowTest::SetUp();
        qputenv("TALI_PEN_ROOTS", QByteArray());
        ASSERT_TRUE(
            WriteTestFile(Folder() + QStringLiteral("Book.lmp"), "[CONFIG]\r\nBOOKNAME=Book\r\n"));
        ASSERT_TRUE(
            WriteTestFile(Folder() + QStringLiteral("00003.mp3"),
                          ReadTestFile(TestDataPath(QStringLiteral("mp3/cbr128-44k-joint.mp3")))));
        // Built last, so that the list already shows 00003 as row 0 when a test selects it.
        m_pWindow =
            std::make_unique<CLexmoraDlg>(*m_pCatalogue, Folder() + QStringLiteral("Book.lmp"));
    }

    void TearDown() override {
        // The window is destroyed before the base fixture takes down the catalogue it was built
        // on.
        m_pWindow.reset();
        qunsetenv("TALI_PEN_ROOTS");
        WindowTest::TearDown();
    }

    // Finds an entry by its object name, which does not change with the language as its text does.
    // The result is null when the menu has no such entry.
    QAction* MenuEntry(const char* pName) const {
        return m_pWindow->SystemMenu()->findChild<QAction*>(QLatin1String(pName));
    }

    std::unique_ptr<CLexmoraDlg> m_pWindow;
};

} // namespace

TEST_F(SoundSourcesDlgTest, SpeakStoresTheTextUnderTheChosenOid) {
    QAction* pSpeak = MenuEntry("Speak");
    ASSERT_NE(pSpeak, nullptr);
    EXPECT_EQ(pSpeak->text(), QStringLiteral("Speak..."));
    // The OID comes from the selected row, the voice from the catalogue's language (English).
    m_pWindow->SoundList()->selectionModel()->select(m_pWindow->SoundList()->model()->index(0, 0),
                                                     QItemSelectionModel::Select |
                                                         QItemSelectionModel::Rows);
    QString strOid, strVoice;
    // The callback stands in for the user at the dialog: it first notes what the dialog was filled
    // with, then changes the fields. Its return value is the dialog's result, so Accepted makes
    // the command go on and store the sound.
    m_prompts.QueueDialog([&](QDialog& dialog) {
        auto& speak = static_cast<CSpeakDlg&>(dialog);
        strOid = speak.m_strOid;
        strVoice = speak.m_strVoice;
        speak.m_strOid = QStringLiteral("7");
        speak.m_strText = QStringLiteral("Seven little words are spoken here.");
        return int(QDialog::Accepted);
    });
    pSpeak->trigger();
    // The selected row's OID arrives in the five-digit form of the list, while the 7 typed in its
    // place is stored as 00007.mp3.
    EXPECT_EQ(strOid, QStringLiteral("00003"));
    EXPECT_EQ(strVoice, QStringLiteral("en"));
    const std::optional<Mp3StreamInfo> info = ReadMp3Header(Folder() + QStringLiteral("00007.mp3"));
    // An empty result means that no MP3 header was found, so the test stops before reading the
    // sample rate from it.
    ASSERT_TRUE(info);
    EXPECT_EQ(info->nSampleRate, 44100); // the boxes' rate

    // Undo takes the spoken sound away again (into the trash).
    m_pWindow->OnUndo();
    EXPECT_FALSE(QFileInfo::exists(Folder() + QStringLiteral("00007.mp3")));
}

TEST_F(SoundSourcesDlgTest, SpeakRefusesWhatCannotBeStoredAndListens) {
    CSpeakDlg dialog(SoundEncoding{});
    // Set before the dialog is shown, and compared again at the end to see that Listen and Store
    // leave the chosen voice alone.
    dialog.m_strVoice = QStringLiteral("yue");
    dialog.show();
    auto* pStore = dialog.findChild<QPushButton*>(QStringLiteral("Store"));
    auto* pReason = dialog.findChild<QLabel*>(QStringLiteral("Reason"));
    // The first two cases have a good text and a bad OID, missing or one above 65232. The third
    // has a good OID and a text of blanks only, so each reason comes from a single cause.
    const struct {
        const char* pOid;
        const char* pText;
        const char* pReason;
    } kCases[] = {
        {"", "你好", "The OID must be a number from 1 to 65232."},
        {"65233", "你好", "The OID must be a number from 1 to 65232."},
        {"12", "   ", "the text is empty"},
    };
    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pOid);
        dialog.findChild<QLineEdit*>(QStringLiteral("Oid"))->setText(QLatin1String(test.pOid));
        dialog.findChild<QPlainTextEdit*>(QStringLiteral("Text"))
            ->setPlainText(QString::fromUtf8(test.pText));
        QTest::mouseClick(pStore, Qt::LeftButton);
        EXPECT_EQ(pReason->text(), QString::fromUtf8(test.pReason));
        // A refused Store keeps the dialog open, so what was typed can be corrected.
        EXPECT_TRUE(dialog.isVisible());
    }
    // Listen makes the sound before anything is stored.
    dialog.findChild<QPlainTextEdit*>(QStringLiteral("Text"))->setPlainText(QStringLiteral("你好"));
    // The OID box still holds the 12 of the last case, so after the new text both fields are valid
    // and Store below is accepted.
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("Listen")), Qt::LeftButton);
    EXPECT_TRUE(ReadMp3Header(dialog.ListenedFile())) << pReason->text().toStdString();
    QTest::mouseClick(pStore, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_strVoice, QStringLiteral("yue"));
}

// Three tables are tried in turn: one that clashes with the project and with itself, one with
// unusable cells, and one that can be imported once replacing is allowed.
TEST_F(SoundSourcesDlgTest, ImportTableShowsEveryProblemBeforeWriting) {
    const QString strTable = m_dir.path() + QStringLiteral("/table.csv");
    // Rows are counted as in the file, with the heading as row 1, so the three entries are rows 2,
    // 3 and 4. An empty group means A, where OID 3 is taken. Row 4 repeats OID 4 of group B and is
    // told about row 3, which itself has no problem.
    ASSERT_TRUE(WriteTestFile(strTable, "oid,group,text\n3,,Three\n4,B,Four\n4,B,Again\n"));
    {
        CImportTableDlg dialog(strTable, QStringLiteral("en"), Folder(),
                               Folder() + QStringLiteral("B/"));
        QTableWidget* pPreview = dialog.Preview();
        ASSERT_EQ(pPreview->rowCount(), 3);
        EXPECT_EQ(pPreview->item(0, 5)->text(),
                  QStringLiteral("group A has a sound for OID 3 already"));
        EXPECT_EQ(pPreview->item(1, 5)->text(), QString());
        EXPECT_EQ(pPreview->item(2, 5)->text(),
                  QStringLiteral("OID 4 of group B is also in row 3"));
        // A problem in some of the rows is enough to block the import, even though row 3 alone
        // would be fine.
        EXPECT_FALSE(dialog.findChild<QPushButton*>(QStringLiteral("Import"))->isEnabled());
    }

    // Each cell shows as the table gives it, also where it is wrong.
    ASSERT_TRUE(WriteTestFile(strTable, "oid,group,text\n70000,C,Hi\n00012,b,Twelve\n"));
    {
        CImportTableDlg dialog(strTable, QStringLiteral("en"), Folder(),
                               Folder() + QStringLiteral("B/"));
        QTableWidget* pPreview = dialog.Preview();
        ASSERT_EQ(pPreview->rowCount(), 2);
        // Column 0 is the row in the file, then come OID and group. They stay as written: 70000 is
        // not cut to the range, 00012 keeps its zeros and b is not made a capital.
        const char* const kCells[2][3] = {{"2", "70000", "C"}, {"3", "00012", "b"}};
        for (int nRow = 0; nRow < 2; ++nRow) {
            for (int nColumn = 0; nColumn < 3; ++nColumn)
                EXPECT_EQ(pPreview->item(nRow, nColumn)->text(),
                          QLatin1String(kCells[nRow][nColumn]));
        }
    }

    // Corrected, through the menu: the sounds arrive in both groups.
    ASSERT_TRUE(WriteTestFile(strTable, "oid,group,text\n3,,Three\n4,B,Four\n5,B,Five\n"));
    m_prompts.QueueFile(strTable);
    m_prompts.QueueDialog([](QDialog& dialog) {
        auto& import = static_cast<CImportTableDlg&>(dialog);
        // OID 3 still has a sound in group A, so the table is not ready until replacing is
        // switched on. The preview is worked out again only by Reload, which therefore has to
        // follow the change.
        EXPECT_FALSE(import.IsReady());
        import.m_bReplace = true;
        import.Reload();
        EXPECT_TRUE(import.IsReady());
        return int(QDialog::Accepted);
    });
    // Read before the import, as the reference both for the replacement and for the undo.
    const QByteArray three = ReadTestFile(Folder() + QStringLiteral("00003.mp3"));
    MenuEntry("ImportTable")->trigger();
    for (const char* pName : {"00003.mp3", "B/00004.mp3", "B/00005.mp3"})
        EXPECT_TRUE(ReadMp3Header(Folder() + QLatin1String(pName))) << pName;
    ASSERT_NE(ReadTestFile(Folder() + QStringLiteral("00003.mp3")), three);

    // Undo: the replaced sound is back, the new ones are gone again.
    m_pWindow->OnUndo();
    EXPECT_EQ(ReadTestFile(Folder() + QStringLiteral("00003.mp3")), three);
    for (const char* pName : {"B/00004.mp3", "B/00005.mp3"})
        EXPECT_FALSE(QFileInfo::exists(Folder() + QLatin1String(pName))) << pName;
}

// A table that is not Unicode gives no sure sign of its encoding. The dialog starts from a guess,
// says in the summary which one it used, and reads the file anew when another is chosen.
TEST_F(SoundSourcesDlgTest, ImportTableReadsLegacyTextByTheWindowsLanguage) {
    // The Big5 bytes of "第一課.mp3" read as GB18030 name another file: only Big5 finds it.
    ASSERT_TRUE(
        WriteTestFile(m_dir.path() + QStringLiteral("/第一課.mp3"),
                      ReadTestFile(TestDataPath(QStringLiteral("mp3/cbr128-44k-joint.mp3")))));
    const QString strTable = m_dir.path() + QStringLiteral("/big5.csv");
    // The name is written as raw Big5 bytes, two for each character: B2 C4, A4 40 and BD D2. This
    // table is also separated by semicolons and names a sound file, which lies beside it, in place
    // of a text to speak.
    ASSERT_TRUE(WriteTestFile(strTable, "oid;file\n9;\xB2\xC4\xA4\x40\xBD\xD2.mp3\n"));
    CImportTableDlg dialog(strTable, QStringLiteral("en"), Folder(),
                           Folder() + QStringLiteral("B/"));
    auto* pSummary = dialog.findChild<QLabel*>(QStringLiteral("Summary"));
    EXPECT_TRUE(pSummary->text().startsWith(QStringLiteral("Read as GB18030.")))
        << pSummary->text().toStdString();
    // Read in the wrong encoding, the name matches no file, so there is nothing that could be
    // imported.
    EXPECT_FALSE(dialog.IsReady());
    dialog.m_legacyEncoding = TableEncoding::Big5;
    dialog.Reload();
    EXPECT_EQ(pSummary->text(), QStringLiteral("Read as Big5. 1 rows are ready to import."));
    // Column 3 shows the decoded name, which now equals that of the file on disk.
    EXPECT_EQ(dialog.Preview()->item(0, 3)->text(), QStringLiteral("第一課.mp3"));
    EXPECT_TRUE(dialog.IsReady());
}

TEST_F(SoundSourcesDlgTest, AddOffersEveryAudioFile) {
    m_pWindow->show();
    auto* pOid = FindControl<QLineEdit>(m_pWindow.get(), LexmoraControl::Oid);
    pOid->setText(QStringLiteral("9"));
    // No file is chosen, so nothing is added; the dialog is opened only to record the filter it
    // was given.
    m_prompts.QueueFile(QString());
    QTest::mouseClick(FindControl<QAbstractButton>(m_pWindow.get(), LexmoraControl::Update),
                      Qt::LeftButton);
    // Guards last() below, and fails here if the button never asked for a file.
    ASSERT_FALSE(m_prompts.m_fileFilters.isEmpty());
    const QString strFilter = m_prompts.m_fileFilters.last();
    for (const char* pPattern : {"*.wav", "*.flac", "*.ogg", "*.opus", "*.m4a", "*.aiff"})
        EXPECT_TRUE(strFilter.contains(QLatin1String(pPattern))) << pPattern;
    // The filter for MP3 files alone is still offered, as the last entry of the list.
    EXPECT_TRUE(strFilter.endsWith(QStringLiteral("MP3 file (*.mp3)|*.mp3||")));
}
