#include "ControlId.h"
#include "LanguageCatalogue.h"
#include "LanguageSettings.h"
#include "Mp3StreamInfo.h"
#include "PulseServer.h"
#include "PutCodeDialog.h"
#include "RecordPanel.h"
#include "Sondrel.h"
#include "TestFiles.h"
#include "UserPrompts.h"
#include "WindowTest.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A loud tone of some seconds, then silence.
QByteArray ToneThenSilence(double dSeconds, int nSilentFrames) {
    QByteArray samples;
    const int nFrames = static_cast<int>(44100 * dSeconds);
    for (int i = 0; i < nFrames; ++i) {
        const auto nSample = static_cast<std::int16_t>(20000 * std::sin(2 * M_PI * 440 * i / 44100.0));
        samples.append(static_cast<char>(nSample & 0xFF));
        samples.append(static_cast<char>((nSample >> 8) & 0xFF));
    }
    return samples + QByteArray(2 * nSilentFrames, '\0');
}

// The recording window on a private sound server, into a project of its own.
class RecordPanelTest : public WindowTest {
protected:
    QString Folder() const { return m_dir.path() + QStringLiteral("/Book/"); }

    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(Folder()));
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quorvi"),
                  QCoreApplication::applicationName()).remove(QStringLiteral("Projects"));
    }

    void TearDown() override {
        m_pPanel.reset();
        Sondrel::UninitAll();
        WindowTest::TearDown();
    }

    // The panel on the FIFO source of the server, fed at the pace of the sound (silence unless the
    // test started the feed with something else or queues sound).
    void OpenOnThePipe(int nGroup) {
        m_server.StartFeeding(m_feed);
        ASSERT_TRUE(Sondrel::InitAll());
        const QStringList devices = Sondrel::GetDevices();
        const qsizetype nPipe = devices.indexOf(devices.filter(QStringLiteral("FIFO")).value(0));
        ASSERT_GE(nPipe, 0);
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quorvi"),
                           QCoreApplication::applicationName());
        settings.setValue(QStringLiteral("Projects/Devices"), nPipe);
        // The source's volume scales what it delivers: full, so that the samples arrive as played.
        settings.setValue(QStringLiteral("Projects/Volume"), 100);
        m_pPanel = std::make_unique<CRecordPanel>(nGroup, Folder());
        ASSERT_TRUE(m_pPanel->m_soundIn.IsRecording());
    }

    void Click(int nId) { QTest::mouseClick(FindControl<QPushButton>(m_pPanel.get(), nId), Qt::LeftButton); }

    CPulseServer m_server;
    CPulseServer::Feed m_feed = CPulseServer::Feed::Silence;
    std::unique_ptr<CRecordPanel> m_pPanel;
};

} // namespace

TEST_F(RecordPanelTest, AManualTakeIsStoredUnderTheTypedOid) {
    START_PULSE_SERVER_OR_SKIP(m_server);
    OpenOnThePipe(1);
    auto* pOid = FindControl<QLineEdit>(m_pPanel.get(), 6024);
    for (const char* pOid : {"0", "65233"}) {
        FindControl<QLineEdit>(m_pPanel.get(), 6024)->setText(QString::fromLatin1(pOid));
        Click(1003);
        EXPECT_EQ(m_pPanel->Status(), QStringLiteral("OID Limit"));
    }
    pOid->setText(QStringLiteral("7"));
    Click(1003);
    EXPECT_EQ(pOid->text(), QStringLiteral("00007"));
    EXPECT_TRUE(FindControl(m_pPanel.get(), 1005)->isEnabled());
    m_server.Queue(ToneThenSilence(1.5, 4096));
    QTest::qWait(1600);
    EXPECT_TRUE(m_pPanel->Status().startsWith(QStringLiteral("Recording(Time 00:0"))) << m_pPanel->Status().toStdString();
    Click(1005);
    // The take waits for the sound of that moment that the server still held.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return m_pPanel->Status() == QStringLiteral("Ready to record"); }, 5000))
        << m_pPanel->Status().toStdString();
    const auto header = ReadMp3Header(Folder() + QStringLiteral("B/00007.mp3"));
    ASSERT_TRUE(header.has_value()) << "B is made when it is missing";
    EXPECT_EQ(header->nBitRate, 64);
    EXPECT_TRUE(m_pPanel->m_bRecorded);
    EXPECT_NE(m_pPanel->Voice().m_nLevelMax, 0);
}

TEST_F(RecordPanelTest, VoiceActivationStoresALongTakeAndDropsAShortOne) {
    START_PULSE_SERVER_OR_SKIP(m_server);
    OpenOnThePipe(0);
    // Takes of two seconds or less are dropped: a take's length is counted in whole seconds.
    FindControl<QSpinBox>(m_pPanel.get(), 6022)->setValue(2);
    QTest::mouseClick(FindControl<QPushButton>(m_pPanel.get(), 6023), Qt::LeftButton);
    EXPECT_EQ(m_pPanel->Status(), QStringLiteral("Automatic recording"));
    EXPECT_FALSE(FindControl(m_pPanel.get(), 1003)->isEnabled());

    // Some seconds of sound, then more than a second of silence: the OID is asked for.
    QString strPresetOid = QStringLiteral("unset");
    m_prompts.QueueDialog([&](QDialog& dialog) {
        auto& putCode = static_cast<CPutCodeDialog&>(dialog);
        strPresetOid = putCode.m_strOid;
        putCode.m_strOid = QStringLiteral("9");
        return static_cast<int>(QDialog::Accepted);
    });
    m_server.PlayInRealTime(ToneThenSilence(2.5, 2 * 44100));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(Folder() + QStringLiteral("00009.mp3")); }, 20000));
    EXPECT_EQ(strPresetOid, QString());
    EXPECT_EQ(m_pPanel->m_strLastOid, QStringLiteral("00009"));
    const auto header = ReadMp3Header(Folder() + QStringLiteral("00009.mp3"));
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->nBitRate, 64); // the bit rate chosen in the window
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_pPanel->Status() == QStringLiteral("Automatic recording"); }, 5000)) << m_pPanel->Status().toStdString();

    // A click, then the silence that ends it, about a second in all, is dropped without a
    // question (no dialog is queued).
    const QStringList before = QDir(Folder()).entryList(QDir::Files);
    m_server.PlayInRealTime(ToneThenSilence(0.03, 2 * 44100));
    QTest::qWait(3500);
    EXPECT_FALSE(m_pPanel->Voice().m_bAutoTake);
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files), before);
}

TEST_F(RecordPanelTest, WithoutAServerThePanelOpensEmptyAndCloses) {
    qputenv("PULSE_SERVER", "unix:/nonexistent/native");
    Sondrel::InitAll();
    CRecordPanel panel(0, Folder());
    EXPECT_EQ(FindControl<QComboBox>(&panel, 1000)->count(), 0);
    EXPECT_FALSE(panel.m_soundIn.IsRecording());
    FindControl<QLineEdit>(&panel, 6024)->setText(QStringLiteral("3"));
    QTest::mouseClick(FindControl<QPushButton>(&panel, 1003), Qt::LeftButton);
    QTest::mouseClick(FindControl<QPushButton>(&panel, 1005), Qt::LeftButton);
    // Nothing can be captured: no take starts, and the status says why.
    EXPECT_FALSE(FindControl(&panel, 1005)->isEnabled());
    EXPECT_FALSE(QFile::exists(Folder() + QStringLiteral("00003.mp3")));
    EXPECT_EQ(panel.Status(), QStringLiteral("No capture device is open: nothing can be recorded."));
    panel.accept();
}

namespace {

enum class Fault { ServerKilled, FeedFrozen };

} // namespace

class RecordPanelFaultTest : public RecordPanelTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(RecordPanelFaultTest, ACaptureThatEndsDuringATakeKeepsTheEarlierSoundAndSaysWhy) {
    START_PULSE_SERVER_OR_SKIP(m_server);
    m_feed = CPulseServer::Feed::Tone;
    OpenOnThePipe(0);
    const QString strSound = Folder() + QStringLiteral("00007.mp3");
    ASSERT_TRUE(WriteTestFile(strSound, "the earlier sound"));
    FindControl<QLineEdit>(m_pPanel.get(), 6024)->setText(QStringLiteral("7"));
    m_prompts.QueueAnswer(IUserPrompts::Answer::Yes); // replace 00007.mp3
    Click(1003);
    ASSERT_TRUE(FindControl(m_pPanel.get(), 1005)->isEnabled());
    QTest::qWait(1000);
    if (GetParam() == Fault::ServerKilled)
        m_server.Kill();
    else
        m_server.Freeze();
    // The panel learns of it by itself: the take ends, and Record and AutoRecord wait for a device
    // that works.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !FindControl(m_pPanel.get(), 1005)->isEnabled(); }, 10000));
    Click(1005);
    EXPECT_FALSE(FindControl(m_pPanel.get(), 1003)->isEnabled());
    EXPECT_FALSE(FindControl(m_pPanel.get(), 6023)->isEnabled());
    EXPECT_EQ(
        m_pPanel->Status(),
        GetParam() == Fault::ServerKilled
            ? QStringLiteral("The sound server went away: nothing is recorded until a device "
                             "works again. The take was not stored.")
            : QStringLiteral("The capture device sent no sound for a second: nothing is "
                             "recorded until a device works again. The take was not stored."));
    EXPECT_TRUE(FindControl<CLevelView>(m_pPanel.get(), 1043)->Image().isNull())
        << "the level display stopped";
    EXPECT_EQ(ReadTestFile(strSound), QByteArray("the earlier sound"));
    if (GetParam() == Fault::FeedFrozen) {
        // The device sends again and is chosen: the panel records again.
        m_server.Freeze(false);
        m_pPanel->OnLineInChanged();
        EXPECT_TRUE(FindControl(m_pPanel.get(), 1003)->isEnabled());
        EXPECT_TRUE(FindControl(m_pPanel.get(), 6023)->isEnabled());
        EXPECT_EQ(m_pPanel->Status(), QStringLiteral("Ready to record"));
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, RecordPanelFaultTest,
                         ::testing::Values(Fault::ServerKilled, Fault::FeedFrozen));
