/*
 * Runs whole recording sessions against the script window, and against the cursor that keeps the
 * place in a script, then checks what ends up on disk. ScriptRecordTest writes a script into a
 * temporary project, makes a private sound server's source the capture device, opens the window
 * and presses keys. Its checks compare the labels, the stored MP3 files and the script read back
 * from its file. Two of its tests reach the window through the recording panel and through the
 * main window's menu. ScriptCursorTest needs neither window nor sound, and ScriptRecordFaultTest
 * repeats one session for two ways of losing the capture.
 */
#include "authoring/app/LexmoraDlg.h"
#include "authoring/app/RecordControl.h"
#include "authoring/app/RecordPanel.h"
#include "authoring/app/ScriptCapture.h"
#include "authoring/app/ScriptCursor.h"
#include "authoring/app/ScriptRecordDlg.h"
#include "authoring/audio/Sondrel.h"
#include "authoring/audio/SoundPreview.h"
#include "authoring/project/Mp3StreamInfo.h"
#include "authoring/project/ProjectScript.h"
#include "shared/ui/ControlId.h"
#include "shared/ui/UserPrompts.h"
#include "support/PulseServer.h"
#include "support/TestFiles.h"
#include "support/WindowTest.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A 440 Hz tone at nAmplitude, s16le mono 44.1 kHz.
QByteArray Tone(double dSeconds, int nAmplitude = 16000) {
    QByteArray samples;
    // The cast drops a fraction of a frame: Tone(2.5) makes 110250 frames, which is 220500 bytes
    // at two bytes a frame.
    const int nFrames = static_cast<int>(44100 * dSeconds);
    for (int i = 0; i < nFrames; ++i) {
        const auto nSample =
            static_cast<std::int16_t>(nAmplitude * std::sin(2 * M_PI * 440 * i / 44100.0));
        // The low byte goes first whatever the byte order of the host: a sample of 16000 is 0x3E80
        // and is stored as 0x80, 0x3E.
        samples.append(static_cast<char>(nSample & 0xFF));
        samples.append(static_cast<char>((nSample >> 8) & 0xFF));
    }
    return samples;
}

// The frame count is cut to a whole number before it is doubled, so the length is even and sound
// appended after it stays aligned to samples. Silence(2.0) is 176400 bytes.
QByteArray Silence(double dSeconds) {
    return QByteArray(2 * static_cast<int>(44100 * dSeconds), '\0');
}

// How long an MP3 plays, decoded: -1 when it does not decode.
std::int64_t PlayingMs(const QString& strFile) {
    QByteArray samples;
    // The -1 of a file that does not decode would pass an upper bound, so the tests check a lower
    // bound on the length as well.
    if (!CSoundPreview::Decode(ReadTestFile(strFile), &samples))
        return -1;
    return CSoundPreview::Milliseconds(samples);
}

} // namespace

// GoogleTest finds this by argument-dependent lookup in the namespace of ScriptState, which is why
// it stands between the unnamed namespaces and not inside one. With it a failed comparison prints
// the state's name.
void PrintTo(ScriptState state, std::ostream* pStream) {
    *pStream << ScriptStateName(state).toStdString();
}

namespace {

// Rows are still to record unless a test says otherwise, so a script's exceptions stand out in the
// lists below.
ScriptRow Row(int nOid, SoundGroup group, const char* pText,
              ScriptState state = ScriptState::ToRecord) {
    return {nOid, group, QString::fromUtf8(pText), state};
}

// Keeps the order of the rows, so one comparison covers the marks of a whole script. The OIDs are
// not part of it; a test that reorders rows has to list the states in the new order.
QList<ScriptState> States(const QList<ScriptRow>& rows) {
    QList<ScriptState> states;
    for (const ScriptRow& row : rows)
        states.append(row.state);
    return states;
}

// The script window on a private sound server whose FIFO source is fed at the pace of the sound,
// into a project of its own; driven by keys as the author drives it.
class ScriptRecordTest : public WindowTest {
protected:
    // Ends in a slash, so file names are appended directly: group A sounds lie here, group B
    // sounds under "B/".
    QString Folder() const { return m_dir.path() + QStringLiteral("/Book/"); }
    QString ProjectFile() const { return Folder() + QStringLiteral("Book.lmp"); }

    // Each call opens the same per-user store under the running program's name. The windows read
    // and write their choices there, so a test can preset a value or look at what a tick has
    // saved.
    static QSettings Settings() {
        return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quorvi"),
                         QCoreApplication::applicationName());
    }

    void SetUp() override {
        WindowTest::SetUp();
        // Removes the whole group, the device index and the trimming choice included, so that a
        // choice saved by an earlier test does not leak into this one.
        Settings().remove(QStringLiteral("Projects"));
        ASSERT_TRUE(WriteTestFile(ProjectFile(), "[CONFIG]\r\nBOOKNAME=Book\r\n"));
    }

    void TearDown() override {
        // The window goes first because its capture still uses the sound layer that the next line
        // shuts down. The server is a member and outlives both.
        m_pDlg.reset();
        Sondrel::UninitAll();
        WindowTest::TearDown();
    }

    // Loading succeeds where no script exists yet, which is the case at the first call. A failed
    // ASSERT here leaves just this helper; the calling test runs on with the failure recorded.
    void WriteScript(const QList<ScriptRow>& rows) {
        CProjectScript script;
        ASSERT_TRUE(script.Load(ProjectFile()));
        script.SetRows(rows);
        ASSERT_TRUE(script.Save());
    }

    // Reads the file through a new object, so the checks see what was saved and not what the
    // window holds in memory. EXPECT is used because ASSERT needs a function that returns void.
    QList<ScriptRow> SavedRows() const {
        CProjectScript script;
        EXPECT_TRUE(script.Load(ProjectFile()));
        return script.Rows();
    }

    // The server's FIFO source is the recording windows' device.
    void UseThePipe() {
        // The feed is chosen here, so a test that wants silence has to set m_feed before it calls
        // this or OpenOnThePipe.
        m_server.StartFeeding(m_feed);
        ASSERT_TRUE(Sondrel::InitAll());
        const QStringList devices = Sondrel::GetDevices();
        // The setting holds a position in the device list, not a name, so the first device with
        // "FIFO" in its name is looked up in the full list again. The position is saved before a
        // window is built, since that is when the choice has to be there.
        const qsizetype nPipe = devices.indexOf(devices.filter(QStringLiteral("FIFO")).value(0));
        ASSERT_GE(nPipe, 0);
        Settings().setValue(QStringLiteral("Projects/Devices"), nPipe);
    }

    void Open() {
        // The new window is built before the assignment destroys an old one. A test that opens a
        // second time resets m_pDlg first, so that two windows do not exist at once.
        m_pDlg = std::make_unique<CScriptRecordDlg>(ProjectFile());
        m_pDlg->show();
        m_pDlg->activateWindow();
        // Keys go to the focus widget, which exists only once the window is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_pDlg.get()));
    }

    void OpenOnThePipe() {
        UseThePipe();
        Open();
        // Checked here so that a capture that failed to start shows its own status text, instead
        // of surfacing later as a take that is missing.
        ASSERT_TRUE(m_pDlg->Capture().IsCapturing()) << m_pDlg->Status().toStdString();
    }

    // A key as the author presses it: to the control that has the focus.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // No widget may have the focus, or one of another window may; the key then goes to the
        // script window itself.
        QWidget* pTarget = QApplication::focusWidget();
        if (!pTarget || pTarget->window() != m_pDlg.get())
            pTarget = m_pDlg.get();
        QTest::keyClick(pTarget, key, modifiers);
        // A button or box pressed by its letter shows itself pressed for a moment first.
        if (modifiers & Qt::AltModifier)
            QTest::qWait(300);
    }

    // Space, some sound, Space: the take then waits for Keep or Redo.
    void RecordTake(int nMs = 600) {
        // The take runs as soon as the key press returns, but it is finished some time after the
        // second Space, hence a direct check for the start and a wait of up to 5 s for the end.
        Press(Qt::Key_Space);
        ASSERT_TRUE(m_pDlg->Capture().IsTakeRunning()) << m_pDlg->Status().toStdString();
        QTest::qWait(nMs);
        Press(Qt::Key_Space);
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_pDlg->Capture().HasTake(); }, 5000))
            << m_pDlg->Status().toStdString();
    }

    int CurrentOid() const {
        // Past the last row there is no current row, which is reported as 0. The scripts here
        // number their rows from 1, so 0 cannot be mistaken for one.
        const ScriptRow* pRow = m_pDlg->Cursor().Current();
        return pRow ? pRow->nOid : 0;
    }

    QString Shown(const char* pName) const {
        // Labels and buttons are found by object name; renaming one in the window means renaming
        // it in these tests too.
        return m_pDlg->findChild<QLabel*>(QLatin1String(pName))->text();
    }

    bool Enabled(const char* pName) const {
        return m_pDlg->findChild<QPushButton*>(QLatin1String(pName))->isEnabled();
    }

    CPulseServer m_server;
    // Read once, when feeding starts; a change after that has no effect on the running server.
    CPulseServer::Feed m_feed = CPulseServer::Feed::Tone;
    std::unique_ptr<CScriptRecordDlg> m_pDlg;
};

} // namespace

TEST_F(ScriptRecordTest, KeepRedoSkipAndBackLeaveExactlyTheKeptTakesAndTheirMarks) {
    START_PULSE_SERVER_OR_SKIP(m_server);
    WriteScript({Row(1, SoundGroup::A, "One"), Row(2, SoundGroup::A, "Two"),
                 Row(3, SoundGroup::A, "Three"), Row(4, SoundGroup::B, "Four"),
                 Row(5, SoundGroup::A, "Five")});
    // Plain text stands in for a sound: its exact bytes show that the file was left alone, and a
    // readable MP3 header later shows that it was replaced.
    const QString strEarlier = Folder() + QStringLiteral("00002.mp3");
    ASSERT_TRUE(WriteTestFile(strEarlier, "the earlier sound"));
    OpenOnThePipe();
    EXPECT_EQ(CurrentOid(), 1);
    EXPECT_EQ(Shown("text"), QStringLiteral("One"));
    EXPECT_EQ(Shown("next"), QStringLiteral("Next: Two"));
    EXPECT_EQ(Shown("row"), QStringLiteral("OID 00001, group A: to record"));
    EXPECT_EQ(Shown("progress"), QStringLiteral("0 of 5 recorded, 0 skipped"));

    // Enter keeps: stored under the row's OID, marked, on to the next row.
    RecordTake();
    Press(Qt::Key_Return);
    // The file name is the OID padded to five digits. The key press returns after the file is
    // written, so no wait is needed before reading it.
    EXPECT_TRUE(ReadMp3Header(Folder() + QStringLiteral("00001.mp3")).has_value());
    EXPECT_EQ(CurrentOid(), 2);
    EXPECT_EQ(Shown("progress"), QStringLiteral("1 of 5 recorded, 0 skipped"));
    EXPECT_EQ(
        Shown("row"),
        QStringLiteral("OID 00002, group A: to record  (00002.mp3 is there: Keep replaces it)"));

    // Backspace drops the take: the earlier sound stays, and so does the row.
    RecordTake();
    Press(Qt::Key_Backspace);
    EXPECT_FALSE(m_pDlg->Capture().HasTake());
    EXPECT_EQ(ReadTestFile(strEarlier), QByteArray("the earlier sound"));
    EXPECT_EQ(CurrentOid(), 2);
    // Enter with no take waiting keeps nothing.
    Press(Qt::Key_Return);
    EXPECT_EQ(ReadTestFile(strEarlier), QByteArray("the earlier sound"));
    EXPECT_EQ(CurrentOid(), 2);

    // Skip marks the row and goes on; the sound there stays.
    Press(Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(CurrentOid(), 3);
    // The list is indexed from 0, so entry 1 is the row with OID 2.
    EXPECT_EQ(SavedRows()[1].state, ScriptState::Skipped);
    EXPECT_EQ(ReadTestFile(strEarlier), QByteArray("the earlier sound"));

    RecordTake();
    // While a take waits the row cannot be left.
    EXPECT_FALSE(Enabled("skip"));
    EXPECT_FALSE(Enabled("back"));
    Press(Qt::Key_B, Qt::AltModifier);
    EXPECT_EQ(CurrentOid(), 3);
    // The keypad's Enter arrives as a different key code from Return, and both have to keep the
    // take.
    Press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(ReadMp3Header(Folder() + QStringLiteral("00003.mp3")).has_value());
    EXPECT_EQ(CurrentOid(), 4);
    EXPECT_EQ(Shown("row"), QStringLiteral("OID 00004, group B: to record"));

    // Back twice, to the skipped row: a take kept there replaces the earlier sound.
    Press(Qt::Key_B, Qt::AltModifier);
    EXPECT_EQ(CurrentOid(), 3);
    EXPECT_EQ(
        Shown("row"),
        QStringLiteral("OID 00003, group A: recorded  (00003.mp3 is there: Keep replaces it)"));
    Press(Qt::Key_B, Qt::AltModifier);
    EXPECT_EQ(CurrentOid(), 2);
    RecordTake();
    Press(Qt::Key_Return);
    EXPECT_TRUE(ReadMp3Header(strEarlier).has_value());
    // OID 3 comes next in the script but is already recorded, so the window passes over it.
    EXPECT_EQ(CurrentOid(), 4) << "on to the first row still to record after it";

    RecordTake();
    Press(Qt::Key_Return);
    EXPECT_TRUE(ReadMp3Header(Folder() + QStringLiteral("B/00004.mp3")).has_value());
    EXPECT_EQ(CurrentOid(), 5);
    EXPECT_EQ(Shown("next"), QStringLiteral("This is the last row left to record."));
    Press(Qt::Key_S, Qt::AltModifier);
    // The end of the script is row -1, not a position behind the last row.
    EXPECT_EQ(m_pDlg->Cursor().Row(), -1);
    EXPECT_EQ(Shown("text"), QStringLiteral("Every row of the script is recorded or skipped."));
    // OID 2 was skipped and later recorded, and counts just once, as recorded. That leaves OID 5
    // as the one skipped row.
    EXPECT_EQ(Shown("progress"), QStringLiteral("4 of 5 recorded, 1 skipped"));
    Press(Qt::Key_Space);
    EXPECT_FALSE(m_pDlg->Capture().IsTakeRunning()) << "no row, no take";

    // The full list is compared, so a leftover working file in the project folder would fail the
    // test as well. The subfolder "B" is no file and is checked on its own.
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("00001.mp3"), QStringLiteral("00002.mp3"),
                           QStringLiteral("00003.mp3"), QStringLiteral("Book.lmp"),
                           QStringLiteral("Book.script.tsv")}));
    EXPECT_EQ(QDir(Folder() + QStringLiteral("B")).entryList(QDir::Files),
              QStringList{QStringLiteral("00004.mp3")});
    EXPECT_EQ(States(SavedRows()), (QList<ScriptState>{ScriptState::Recorded, ScriptState::Recorded,
                                                       ScriptState::Recorded, ScriptState::Recorded,
                                                       ScriptState::Skipped}));
    EXPECT_TRUE(m_pDlg->KeptAny());
    Press(Qt::Key_Escape);
    EXPECT_FALSE(m_pDlg->isVisible());
}

TEST_F(ScriptRecordTest, ClosingAndOpeningAgainGoesOnAtTheFirstRowToRecord) {
    START_PULSE_SERVER_OR_SKIP(m_server);
    WriteScript({Row(1, SoundGroup::A, "One", ScriptState::Recorded), Row(2, SoundGroup::A, "Two"),
                 Row(3, SoundGroup::A, "Three", ScriptState::Skipped),
                 Row(4, SoundGroup::B, "Four"), Row(5, SoundGroup::A, "Five", ScriptState::Draft)});
    OpenOnThePipe();
    // OID 1 is recorded, so the window starts at OID 2. After that take it passes the skipped OID
    // 3 and stops at OID 4.
    EXPECT_EQ(CurrentOid(), 2);
    RecordTake();
    Press(Qt::Key_Return);
    EXPECT_EQ(CurrentOid(), 4);
    Press(Qt::Key_Escape);
    EXPECT_FALSE(m_pDlg->isVisible()) << "nothing waited: no question";
    m_pDlg.reset();

    Open();
    EXPECT_EQ(CurrentOid(), 4);
    EXPECT_EQ(Shown("text"), QStringLiteral("Four"));
    EXPECT_EQ(Shown("next"), QStringLiteral("Next: Five")) << "a draft is still to record";
    EXPECT_EQ(Shown("progress"), QStringLiteral("2 of 5 recorded, 1 skipped"));
    // This tells whether the present window kept a take. The two recorded rows in the script came
    // from the fixture and from the window before it.
    EXPECT_FALSE(m_pDlg->KeptAny());

    // A take not kept is asked about before the window closes.
    RecordTake();
    // The answer is queued before the key, because the question is asked while the key press is
    // still being handled.
    m_prompts.QueueAnswer(IUserPrompts::Answer::No);
    Press(Qt::Key_Escape);
    EXPECT_TRUE(m_pDlg->isVisible());
    EXPECT_EQ(m_prompts.m_asked.value(0),
              QStringLiteral("The take was not kept. Close the window and drop it?"));
    m_prompts.QueueAnswer(IUserPrompts::Answer::Yes);
    Press(Qt::Key_Escape);
    EXPECT_FALSE(m_pDlg->isVisible());
    EXPECT_FALSE(QFile::exists(Folder() + QStringLiteral("B/00004.mp3")));
    // Dropping the take leaves the row's mark as it was, so OID 4 would be offered again at the
    // next opening.
    EXPECT_EQ(SavedRows()[3].state, ScriptState::ToRecord);
}

TEST_F(ScriptRecordTest, WithoutAScriptTheWindowSaysHowToMakeOne) {
    START_PULSE_SERVER_OR_SKIP(m_server);
    // SetUp writes just the project file, so there is no script here. The capture starts all the
    // same; it is the missing row that disables recording.
    OpenOnThePipe();
    EXPECT_EQ(Shown("row"), QStringLiteral("No script"));
    EXPECT_TRUE(Shown("text").contains(QStringLiteral("lexmora-cli script \"") + ProjectFile() +
                                       QStringLiteral("\" --from TABLE")))
        << Shown("text").toStdString();
    EXPECT_FALSE(Enabled("record"));
    EXPECT_FALSE(Enabled("skip"));
    Press(Qt::Key_Space);
    EXPECT_FALSE(m_pDlg->Capture().IsTakeRunning());
    m_pDlg.reset();

    // A damaged script is named, and nothing is written over it.
    ASSERT_TRUE(WriteTestFile(Folder() + QStringLiteral("Book.script.tsv"), "oid\tgroup\n1\tA\n"));
    Open();
    EXPECT_TRUE(Shown("text").startsWith(QStringLiteral(
        "The script cannot be read: Book.script.tsv, line 1: not a row of a script")))
        << Shown("text").toStdString();
    EXPECT_EQ(ReadTestFile(Folder() + QStringLiteral("Book.script.tsv")),
              QByteArray("oid\tgroup\n1\tA\n"));
}

TEST_F(ScriptRecordTest, AKeptTakeLosesItsSilenceWhenTrimmingIsTicked) {
    // With a silent feed the tone queued later is the one loud part of the take, and the trimming
    // has clear edges to find.
    m_feed = CPulseServer::Feed::Silence;
    START_PULSE_SERVER_OR_SKIP(m_server);
    WriteScript({Row(1, SoundGroup::A, "One"), Row(2, SoundGroup::A, "Two")});
    OpenOnThePipe();
    auto* pTrim = m_pDlg->findChild<QCheckBox*>(QStringLiteral("trim"));
    EXPECT_FALSE(pTrim->isChecked()) << "off by default";
    Press(Qt::Key_T, Qt::AltModifier);
    EXPECT_TRUE(pTrim->isChecked());
    // The tick is saved at once, as 1, and not when the window closes.
    EXPECT_EQ(Settings().value(QStringLiteral("Projects/TrimTakes")).toInt(), 1);

    // About a second of silence, 0.8 s of tone, more than a second of silence.
    Press(Qt::Key_Space);
    QTest::qWait(1000);
    // Queued sound is delivered at its own pace. The 2 s wait therefore holds the 0.8 s of tone
    // and about 1.2 s of silence after it.
    m_server.Queue(Tone(0.8));
    QTest::qWait(2000);
    Press(Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_pDlg->Capture().HasTake(); }, 5000));
    // Measured while the take still waits, before Enter hands it over. The waits add up to 3 s,
    // and the bound of 2800 ms leaves room for timing.
    const std::int64_t nTakeMs = PlayingMs(m_pDlg->Capture().TakeFile());
    EXPECT_GT(nTakeMs, 2800);
    Press(Qt::Key_Return);
    const std::int64_t nKeptMs = PlayingMs(Folder() + QStringLiteral("00001.mp3"));
    // The tone and the margin of 0.2 s on either side (and the encoder's padding).
    EXPECT_GT(nKeptMs, 1000);
    EXPECT_LT(nKeptMs, 1600) << "taken from " << nTakeMs << " ms";
    EXPECT_TRUE(m_pDlg->Status().contains(QStringLiteral("s of silence taken off.")))
        << m_pDlg->Status().toStdString();
    EXPECT_EQ(SavedRows()[0].state, ScriptState::Recorded);

    // Untrimmed, the next take keeps its silence.
    Press(Qt::Key_T, Qt::AltModifier);
    EXPECT_EQ(Settings().value(QStringLiteral("Projects/TrimTakes")).toInt(), 0);
    Press(Qt::Key_Space);
    QTest::qWait(1000);
    m_server.Queue(Tone(0.8));
    QTest::qWait(2000);
    Press(Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_pDlg->Capture().HasTake(); }, 5000));
    Press(Qt::Key_Return);
    // The same 3 s of input as for the first row, so a length above 2800 ms shows that nothing was
    // cut.
    EXPECT_GT(PlayingMs(Folder() + QStringLiteral("00002.mp3")), 2800);
}

TEST_F(ScriptRecordTest, AVoiceStartsAndEndsATakeThatWaitsForKeep) {
    m_feed = CPulseServer::Feed::Silence;
    START_PULSE_SERVER_OR_SKIP(m_server);
    WriteScript({Row(7, SoundGroup::A, "Seven"), Row(8, SoundGroup::A, "Eight")});
    OpenOnThePipe();
    Press(Qt::Key_V, Qt::AltModifier);
    ASSERT_TRUE(m_pDlg->findChild<QCheckBox*>(QStringLiteral("voice"))->isChecked());
    EXPECT_TRUE(m_pDlg->Capture().Voice().m_bAutoRecord);

    // The tone starts the take and the silence behind it ends the take, without a key being
    // pressed.
    m_server.Queue(Tone(2.5) + Silence(2.0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_pDlg->Capture().IsTakeRunning(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_pDlg->Capture().HasTake(); }, 10000))
        << m_pDlg->Status().toStdString();
    // Nothing is stored before Enter, and no second take starts meanwhile.
    EXPECT_FALSE(QFile::exists(Folder() + QStringLiteral("00007.mp3")));
    // Listening is switched off while a take waits; otherwise the next voice would start a take on
    // top of the undecided one. Enter switches it on again for the following row.
    EXPECT_FALSE(m_pDlg->Capture().Voice().m_bAutoRecord);
    Press(Qt::Key_Return);
    EXPECT_TRUE(ReadMp3Header(Folder() + QStringLiteral("00007.mp3")).has_value());
    EXPECT_EQ(CurrentOid(), 8);
    EXPECT_TRUE(m_pDlg->Capture().Voice().m_bAutoRecord) << "listening again";

    // A click is dropped without a take to keep.
    m_server.Queue(Tone(0.03) + Silence(2.0));
    // A take that must not appear cannot be waited for, so the time is fixed: 3.5 s outlasts the
    // 2.03 s of queued sound by almost 1.5 s.
    QTest::qWait(3500);
    EXPECT_FALSE(m_pDlg->Capture().HasTake());
    EXPECT_FALSE(m_pDlg->Capture().IsTakeRunning());
    EXPECT_FALSE(QFile::exists(Folder() + QStringLiteral("00008.mp3")));
}

TEST_F(ScriptRecordTest, ATakeIsPlayedBackBeforeTheAuthorDecidesWhenAsked) {
    m_feed = CPulseServer::Feed::Silence;
    START_PULSE_SERVER_OR_SKIP(m_server);
    WriteScript({Row(1, SoundGroup::A, "One")});
    OpenOnThePipe();
    Press(Qt::Key_P, Qt::AltModifier);
    ASSERT_TRUE(m_pDlg->findChild<QCheckBox*>(QStringLiteral("playBack"))->isChecked());
    CSinkMonitor monitor;
    // The monitor starts before the take, so a sound played during recording would be noticed too.
    ASSERT_TRUE(monitor.Start());
    Press(Qt::Key_Space);
    m_server.Queue(Tone(0.6));
    // Longer than the 0.6 s of tone, so the whole tone can be in the take before it is ended.
    QTest::qWait(900);
    // This also clears the way for the later check: what is loud after the take can then come from
    // the playback.
    EXPECT_EQ(CountLoudSamples(monitor.Read(50)).nLoud, 0) << "nothing is heard while recording";
    Press(Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_pDlg->Capture().HasTake(); }, 5000));
    EXPECT_EQ(m_pDlg->Status(),
              QStringLiteral("Playing the take back. Enter keeps it, Backspace drops it."));
    const LoudSamples loud = CountLoudSamples(monitor.ListenFor(2000));
    // The queued tone has 26460 samples. The bound of 22050 leaves room for the quiet samples
    // around each zero crossing of the sine.
    EXPECT_GT(loud.nLoud, 44100 / 2) << "the tone of the take is heard";
    Press(Qt::Key_Backspace);
    EXPECT_FALSE(QFile::exists(Folder() + QStringLiteral("00001.mp3")));
}

TEST_F(ScriptRecordTest, TheRecordingWindowTrimsKeptTakesAndOpensTheScriptWindow) {
    m_feed = CPulseServer::Feed::Silence;
    START_PULSE_SERVER_OR_SKIP(m_server);
    WriteScript({Row(3, SoundGroup::A, "Three")});
    UseThePipe();
    // The panel and the script window share this setting. It is set before the panel is built,
    // since the tick is expected right after construction.
    Settings().setValue(QStringLiteral("Projects/TrimTakes"), 1);
    CRecordPanel panel(SoundGroup::A, Folder());
    auto* pTrim = FindControl<QCheckBox>(&panel, RecordControl::TrimTakes);
    EXPECT_TRUE(pTrim->isChecked());
    EXPECT_EQ(pTrim->text(), QStringLiteral("Trim silence from takes"));

    // OID 9 is not in the script; the panel records under the number typed into it.
    FindControl<QLineEdit>(&panel, RecordControl::Oid)->setText(QStringLiteral("9"));
    QTest::mouseClick(FindControl<QPushButton>(&panel, RecordControl::Record), Qt::LeftButton);
    QTest::qWait(1000);
    m_server.Queue(Tone(0.8));
    QTest::qWait(2000);
    QTest::mouseClick(FindControl<QPushButton>(&panel, RecordControl::Stop), Qt::LeftButton);
    // In this window Stop stores the take without a Keep step, so the status text is what tells
    // that storing and trimming are done.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return panel.Status().endsWith(QStringLiteral("s of silence taken off.")); }, 10000))
        << panel.Status().toStdString();
    const std::int64_t nKeptMs = PlayingMs(Folder() + QStringLiteral("00009.mp3"));
    EXPECT_GT(nKeptMs, 1000);
    EXPECT_LT(nKeptMs, 1600);
    pTrim->click();
    EXPECT_EQ(Settings().value(QStringLiteral("Projects/TrimTakes")).toInt(), 0);

    // "Script..." opens the script window on the folder's project, this window's capture
    // stopped meanwhile; a take kept there counts as recorded here.
    bool bSeen = false;
    // The click below returns only when the script window has closed, so this is queued beforehand
    // and runs in the event loop of that window. It has to close the window with Escape, or the
    // click would not return.
    QTimer::singleShot(0, [&] {
        auto* pScript = qobject_cast<CScriptRecordDlg*>(QApplication::activeModalWidget());
        // A failed ASSERT leaves just this function, not the test; bSeen shows afterwards that the
        // window was found.
        ASSERT_NE(pScript, nullptr);
        bSeen = true;
        EXPECT_FALSE(panel.Recorder().m_soundIn.IsRecording());
        EXPECT_EQ(pScript->Cursor().Current()->nOid, 3);
        QTest::keyClick(pScript, Qt::Key_Space);
        QTest::qWait(600);
        QTest::keyClick(pScript, Qt::Key_Space);
        EXPECT_TRUE(QTest::qWaitFor([&] { return pScript->Capture().HasTake(); }, 5000));
        // The take has to be kept before Escape; closing with a take still waiting would bring up
        // the question instead.
        QTest::keyClick(pScript, Qt::Key_Return);
        QTest::keyClick(pScript, Qt::Key_Escape);
    });
    QTest::mouseClick(FindControl<QPushButton>(&panel, RecordControl::Script), Qt::LeftButton);
    EXPECT_TRUE(bSeen);
    EXPECT_TRUE(ReadMp3Header(Folder() + QStringLiteral("00003.mp3")).has_value());
    EXPECT_EQ(SavedRows()[0].state, ScriptState::Recorded);
    EXPECT_TRUE(panel.Recorder().m_bRecorded);
    EXPECT_TRUE(panel.Recorder().m_soundIn.IsRecording()) << "capturing again";
    panel.accept();
}

TEST_F(ScriptRecordTest, TheMainWindowsMenuRecordsTheOpenProjectsScript) {
    START_PULSE_SERVER_OR_SKIP(m_server);
    // An environment variable belongs to the whole process. It is set before the main window is
    // built and removed at the end, so that later tests do not inherit it.
    qputenv("TALI_PEN_ROOTS", QFile::encodeName(m_dir.path() + QStringLiteral("/pen/")));
    WriteScript({Row(4, SoundGroup::B, "Four")});
    UseThePipe();
    CLexmoraDlg window(*m_pCatalogue, ProjectFile());
    const QList<QAction*> actions = window.SystemMenu()->actions();
    qsizetype nEntry = -1;
    for (qsizetype i = 0; i < actions.size(); ++i) {
        if (actions[i]->objectName() == QStringLiteral("RecordFromScriptAction"))
            nEntry = i;
    }
    // Greater than 0 and not just found, because the entry before it is read below.
    ASSERT_GT(nEntry, 0);
    EXPECT_EQ(actions[nEntry]->text(), QStringLiteral("Record from Script..."));
    EXPECT_EQ(actions[nEntry - 1]->objectName(), QStringLiteral("ImportTable"));

    bool bSeen = false;
    // As with the panel, the menu entry runs the window modally: this function works inside the
    // call to trigger and closes the window so that the call can return.
    QTimer::singleShot(0, [&] {
        auto* pScript = qobject_cast<CScriptRecordDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(pScript, nullptr);
        bSeen = true;
        EXPECT_TRUE(window.IsBusy());
        QTest::keyClick(pScript, Qt::Key_Space);
        QTest::qWait(600);
        QTest::keyClick(pScript, Qt::Key_Space);
        EXPECT_TRUE(QTest::qWaitFor([&] { return pScript->Capture().HasTake(); }, 5000));
        QTest::keyClick(pScript, Qt::Key_Return);
        QTest::keyClick(pScript, Qt::Key_Escape);
    });
    actions[nEntry]->trigger();
    EXPECT_TRUE(bSeen);
    EXPECT_FALSE(window.IsBusy());
    EXPECT_TRUE(ReadMp3Header(Folder() + QStringLiteral("B/00004.mp3")).has_value());
    // The project was read again: the list shows the new sound of group B.
    bool bListed = false;
    for (int i = 0; i < window.Project().m_lstSounds.Count(); ++i)
        bListed = bListed || window.Project().m_lstSounds.Row(i).HasB();
    EXPECT_TRUE(bListed);
    qunsetenv("TALI_PEN_ROOTS");
}

namespace {

// Where the author stands in a script written by the test, without a window or a sound.
class ScriptCursorTest : public ::testing::Test {
protected:
    // This file is not created here: the cursor and the script need its path just to find
    // Book.script.tsv beside it.
    QString ProjectFile() const { return m_dir.path() + QStringLiteral("/Book.lmp"); }
    QString ScriptFile() const { return m_dir.path() + QStringLiteral("/Book.script.tsv"); }

    void WriteScript(const QList<ScriptRow>& rows) {
        CProjectScript script;
        ASSERT_TRUE(script.Load(ProjectFile()));
        script.SetRows(rows);
        ASSERT_TRUE(script.Save());
    }

    QList<ScriptRow> SavedRows() const {
        CProjectScript script;
        EXPECT_TRUE(script.Load(ProjectFile()));
        return script.Rows();
    }

    QTemporaryDir m_dir;
    CScriptCursor m_cursor;
};

} // namespace

TEST_F(ScriptCursorTest, AMarkFindsItsRowInTheScriptAsItIsNow) {
    WriteScript({Row(1, SoundGroup::A, "One"), Row(2, SoundGroup::A, "Two"),
                 Row(3, SoundGroup::A, "Three")});
    ASSERT_TRUE(m_cursor.Open(ProjectFile()));
    EXPECT_FALSE(m_cursor.CanGoBack());
    // The command line set the script anew meanwhile: other order, a new row, states kept.
    WriteScript({Row(9, SoundGroup::B, "Nine"), Row(3, SoundGroup::A, "Three"),
                 Row(1, SoundGroup::A, "One"), Row(2, SoundGroup::A, "Two")});
    // The cursor stood on OID 1 at the first position, while the file now has it third. The mark
    // follows the OID; going by position would have marked OID 9.
    ASSERT_TRUE(m_cursor.MarkRecorded());
    EXPECT_EQ(States(SavedRows()),
              (QList<ScriptState>{ScriptState::ToRecord, ScriptState::ToRecord,
                                  ScriptState::Recorded, ScriptState::ToRecord}));
    ASSERT_NE(m_cursor.Current(), nullptr);
    EXPECT_EQ(m_cursor.Current()->nOid, 2) << "the row after OID 1 in the new order";
    ASSERT_NE(m_cursor.Following(), nullptr);
    // The search for a following row wraps round: nothing comes after OID 2, so it starts again at
    // the top with OID 9.
    EXPECT_EQ(m_cursor.Following()->nOid, 9) << "then the rows left above";

    // A row that is gone: on at the first row still to record.
    WriteScript({Row(3, SoundGroup::A, "Three")});
    // The cursor stood on OID 2, which the new script lacks. Skip still succeeds, marks nothing in
    // the file and moves on.
    ASSERT_TRUE(m_cursor.Skip());
    EXPECT_EQ(m_cursor.Current()->nOid, 3);
    EXPECT_EQ(States(SavedRows()), QList<ScriptState>{ScriptState::ToRecord});
}

TEST_F(ScriptCursorTest, AScriptThatCannotBeReadIsNotWrittenOver) {
    WriteScript({Row(1, SoundGroup::A, "One"), Row(2, SoundGroup::A, "Two")});
    ASSERT_TRUE(m_cursor.Open(ProjectFile()));
    ASSERT_TRUE(WriteTestFile(ScriptFile(), "being mended\n"));
    // The script is replaced after the cursor has opened it, so the failure shows that Skip reads
    // the file again before it saves.
    const Result skipped = m_cursor.Skip();
    EXPECT_FALSE(skipped);
    EXPECT_EQ(skipped.strError, QStringLiteral("Book.script.tsv, line 1: not a row of a script"));
    EXPECT_EQ(ReadTestFile(ScriptFile()), QByteArray("being mended\n"));
    // The author goes on all the same; the mark is in the window only.
    EXPECT_EQ(m_cursor.Current()->nOid, 2);
    EXPECT_EQ(m_cursor.Counts().nSkipped, 1);
}

TEST_F(ScriptCursorTest, SkippingARecordedRowLeavesItRecordedAndBackComesFromTheEnd) {
    WriteScript({Row(1, SoundGroup::A, "One"), Row(2, SoundGroup::B, "Two")});
    ASSERT_TRUE(m_cursor.Open(ProjectFile()));
    // Marking moves on as well: this records OID 1 and steps to OID 2, and the Skip after it
    // reaches the end of the script.
    ASSERT_TRUE(m_cursor.MarkRecorded());
    ASSERT_TRUE(m_cursor.Skip());
    EXPECT_EQ(m_cursor.Row(), -1);
    EXPECT_EQ(m_cursor.Current(), nullptr);
    EXPECT_EQ(m_cursor.Following(), nullptr);
    // Going back from the end leads to the last row, OID 2, and then to OID 1, whether rows are
    // done or not. In front of the first row Back returns false.
    ASSERT_TRUE(m_cursor.Back());
    EXPECT_EQ(m_cursor.Current()->nOid, 2);
    ASSERT_TRUE(m_cursor.Back());
    EXPECT_EQ(m_cursor.Current()->nOid, 1);
    EXPECT_FALSE(m_cursor.Back());
    // OID 1 keeps its Recorded mark, since its sound exists. OID 2 is already skipped, so nothing
    // is left to record and the cursor is at the end again.
    ASSERT_TRUE(m_cursor.Skip());
    EXPECT_EQ(States(SavedRows()),
              (QList<ScriptState>{ScriptState::Recorded, ScriptState::Skipped}));
    EXPECT_EQ(m_cursor.Row(), -1);
}

namespace {

// Two ways for a capture to end: the server is gone, or it is still there but delivers no more
// sound. The window has a message of its own for each.
enum class CaptureFault { ServerKilled, FeedFrozen };

// The parameter comes in through WithParamInterface because ScriptRecordTest already derives from
// the GoogleTest base class; TestWithParam would add that base a second time.
class ScriptRecordFaultTest : public ScriptRecordTest,
                              public ::testing::WithParamInterface<CaptureFault> {};

} // namespace

TEST_P(ScriptRecordFaultTest, ATakeOfACaptureThatEndedIsNeverStored) {
    START_PULSE_SERVER_OR_SKIP(m_server);
    WriteScript({Row(1, SoundGroup::A, "One"), Row(2, SoundGroup::A, "Two")});
    const QString strSound = Folder() + QStringLiteral("00001.mp3");
    ASSERT_TRUE(WriteTestFile(strSound, "the earlier sound"));
    OpenOnThePipe();
    Press(Qt::Key_Space);
    ASSERT_TRUE(m_pDlg->Capture().IsTakeRunning());
    // Lets about a second of sound into the take, so that there is something that could wrongly be
    // stored.
    QTest::qWait(1000);
    if (GetParam() == CaptureFault::ServerKilled)
        m_server.Kill();
    else
        m_server.Freeze();
    // The window learns of it by itself; the keys then keep nothing.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_pDlg->Capture().IsTakeRunning(); }, 10000));
    // With a working capture, Space would start or end a take and Return would keep it. Here both
    // must leave the earlier sound, the row and its mark as they were.
    Press(Qt::Key_Space);
    Press(Qt::Key_Return);
    EXPECT_FALSE(m_pDlg->Capture().HasTake());
    EXPECT_EQ(m_pDlg->Status(),
              GetParam() == CaptureFault::ServerKilled
                  ? QStringLiteral("The sound server went away: nothing is recorded until a "
                                   "device works again. The take was not stored.")
                  : QStringLiteral("The capture device sent no sound for a second: nothing is "
                                   "recorded until a device works again. The take was not "
                                   "stored."));
    EXPECT_FALSE(Enabled("record"));
    EXPECT_FALSE(Enabled("keep"));
    EXPECT_EQ(ReadTestFile(strSound), QByteArray("the earlier sound"));
    EXPECT_EQ(CurrentOid(), 1);
    EXPECT_EQ(SavedRows()[0].state, ScriptState::ToRecord);
    EXPECT_FALSE(m_pDlg->KeptAny());
}

// A new kind of fault has to be listed here and also given its own branch in the test, where
// whatever is not ServerKilled is treated as a frozen feed.
INSTANTIATE_TEST_SUITE_P(ScriptFaults, ScriptRecordFaultTest,
                         ::testing::Values(CaptureFault::ServerKilled, CaptureFault::FeedFrozen));
