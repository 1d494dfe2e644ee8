#include "authoring/app/RecordPanel.h"
#include "authoring/app/LevelView.h"
#include "authoring/app/PutCodeDialog.h"
#include "authoring/app/RecordControl.h"
#include "authoring/audio/Sondrel.h"
#include "authoring/project/Mp3StreamInfo.h"
#include "shared/LanguageCatalogue.h"
#include "shared/LanguageSettings.h"
#include "shared/ui/ControlId.h"
#include "shared/ui/UserPrompts.h"
#include "support/PulseServer.h"
#include "support/TestFiles.h"
#include "support/WindowTest.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A loud tone of some seconds (nAmplitude at its peaks), then silence.
QByteArray ToneThenSilence(double dSeconds, int nSilentFrames, int nAmplitude = 20000) {
    QByteArray samples;
    const int nFrames = static_cast<int>(44100 * dSeconds);
    for (int i = 0; i < nFrames; ++i) {
        const auto nSample =
            static_cast<std::int16_t>(nAmplitude * std::sin(2 * M_PI * 440 * i / 44100.0));
        samples.append(static_cast<char>(nSample & 0xFF));
        samples.append(static_cast<char>((nSample >> 8) & 0xFF));
    }
    return samples + QByteArray(2 * nSilentFrames, '\0');
}

// The index of a source (by its server name) in the device list.
int DeviceOf(const char* pSourceName) {
    for (int i = 0; i < Sondrel::kMaxDevices; ++i) {
        if (Sondrel::SourceName(i) == QLatin1String(pSourceName))
            return i;
    }
    return -1;
}

// The server name of the source a panel captures from.
QString CapturedSource(const CRecordPanel& panel) {
    return Sondrel::SourceName(panel.Recorder().m_soundIn.m_nDeviceId);
}

// Chooses a device in the list as the user does.
void ChooseDevice(CRecordPanel& panel, int nIndex) {
    auto* pDevices = FindControl<QComboBox>(&panel, RecordControl::Devices);
    pDevices->setCurrentIndex(nIndex);
    Q_EMIT pDevices->activated(nIndex);
}

const QString kNoServer =
    QStringLiteral("No sound server can be reached: there is nothing to record from.");

// The recording window on a private sound server, into a project of its own.
class RecordPanelTest : public WindowTest {
protected:
    QString Folder() const { return m_dir.path() + QStringLiteral("/Book/"); }

    static QSettings Settings() {
        return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quorvi"),
                         QCoreApplication::applicationName());
    }

    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(Folder()));
        Settings().remove(QStringLiteral("Projects"));
    }

    void TearDown() override {
        m_pPanel.reset();
        Sondrel::UninitAll();
        WindowTest::TearDown();
    }

    // The panel on the FIFO source of the server, fed at the pace of the sound (silence unless the
    // test started the feed with something else or queues sound).
    void OpenOnThePipe(SoundGroup group) {
        m_server.StartFeeding(m_feed);
        ASSERT_TRUE(Sondrel::InitAll());
        const QStringList devices = Sondrel::GetDevices();
        const qsizetype nPipe = devices.indexOf(devices.filter(QStringLiteral("FIFO")).value(0));
        ASSERT_GE(nPipe, 0);
        // The source's volume scales what it delivers: the default volume is the source's
        // normal one, so that the samples arrive as played.
        Settings().setValue(QStringLiteral("Projects/Devices"), nPipe);
        m_pPanel = std::make_unique<CRecordPanel>(group, Folder());
        ASSERT_TRUE(m_pPanel->Recorder().m_soundIn.IsRecording());
    }

    void Click(RecordControl id) {
        QTest::mouseClick(FindControl<QPushButton>(m_pPanel.get(), id), Qt::LeftButton);
    }

    CPulseServer m_server;
    CPulseServer::Feed m_feed = CPulseServer::Feed::Silence;
    std::unique_ptr<CRecordPanel> m_pPanel;
};

} // namespace

TEST_F(RecordPanelTest, AManualTakeIsStoredUnderTheTypedOid) {
    START_PULSE_SERVER_OR_SKIP(m_server);
    OpenOnThePipe(SoundGroup::B);
    auto* pOid = FindControl<QLineEdit>(m_pPanel.get(), RecordControl::Oid);
    for (const char* pOid : {"0", "65233"}) {
        FindControl<QLineEdit>(m_pPanel.get(), RecordControl::Oid)
            ->setText(QString::fromLatin1(pOid));
        Click(RecordControl::Record);
        EXPECT_EQ(m_pPanel->Status(), QStringLiteral("OID Limit"));
    }
    pOid->setText(QStringLiteral("7"));
    Click(RecordControl::Record);
    EXPECT_EQ(pOid->text(), QStringLiteral("00007"));
    EXPECT_TRUE(FindControl(m_pPanel.get(), RecordControl::Stop)->isEnabled());
    m_server.Queue(ToneThenSilence(1.5, 4096));
    QTest::qWait(1600);
    EXPECT_TRUE(m_pPanel->Status().startsWith(QStringLiteral("Recording(Time 00:0")))
        << m_pPanel->Status().toStdString();
    Click(RecordControl::Stop);
    // The take waits for the sound of that moment that the server still held.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return m_pPanel->Status() == QStringLiteral("Ready to record"); }, 5000))
        << m_pPanel->Status().toStdString();
    const auto header = ReadMp3Header(Folder() + QStringLiteral("B/00007.mp3"));
    ASSERT_TRUE(header.has_value()) << "B is made when it is missing";
    EXPECT_EQ(header->nBitRate, 64);
    EXPECT_TRUE(m_pPanel->Recorder().m_bRecorded);
    EXPECT_NE(m_pPanel->Voice().m_nLevelMax, 0);
}

TEST_F(RecordPanelTest, VoiceActivationStoresALongTakeAndDropsAShortOne) {
    START_PULSE_SERVER_OR_SKIP(m_server);
    OpenOnThePipe(SoundGroup::A);
    // Takes of two seconds or less are dropped: a take's length is counted in whole seconds.
    FindControl<QSpinBox>(m_pPanel.get(), RecordControl::RecordLimit)->setValue(2);
    QTest::mouseClick(FindControl<QPushButton>(m_pPanel.get(), RecordControl::AutoRecord),
                      Qt::LeftButton);
    EXPECT_EQ(m_pPanel->Status(), QStringLiteral("Automatic recording"));
    EXPECT_FALSE(FindControl(m_pPanel.get(), RecordControl::Record)->isEnabled());

    // Some seconds of sound, then more than a second of silence: the OID is asked for.
    QString strPresetOid = QStringLiteral("unset");
    m_prompts.QueueDialog([&](QDialog& dialog) {
        auto& putCode = static_cast<CPutCodeDialog&>(dialog);
        strPresetOid = putCode.m_strOid;
        putCode.m_strOid = QStringLiteral("9");
        return static_cast<int>(QDialog::Accepted);
    });
    m_server.PlayInRealTime(ToneThenSilence(2.5, 2 * 44100));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return QFile::exists(Folder() + QStringLiteral("00009.mp3")); }, 20000));
    EXPECT_EQ(strPresetOid, QString());
    EXPECT_EQ(m_pPanel->m_strLastOid, QStringLiteral("00009"));
    const auto header = ReadMp3Header(Folder() + QStringLiteral("00009.mp3"));
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->nBitRate, 64); // the bit rate chosen in the window
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return m_pPanel->Status() == QStringLiteral("Automatic recording"); }, 5000))
        << m_pPanel->Status().toStdString();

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
    CRecordPanel panel(SoundGroup::A, Folder());
    EXPECT_EQ(FindControl<QComboBox>(&panel, RecordControl::Devices)->count(), 0);
    EXPECT_FALSE(panel.Recorder().m_soundIn.IsRecording());
    FindControl<QLineEdit>(&panel, RecordControl::Oid)->setText(QStringLiteral("3"));
    QTest::mouseClick(FindControl<QPushButton>(&panel, RecordControl::Record), Qt::LeftButton);
    QTest::mouseClick(FindControl<QPushButton>(&panel, RecordControl::Stop), Qt::LeftButton);
    // Nothing can be captured: no take starts, and the status says why.
    EXPECT_FALSE(FindControl(&panel, RecordControl::Stop)->isEnabled());
    EXPECT_FALSE(QFile::exists(Folder() + QStringLiteral("00003.mp3")));
    EXPECT_EQ(panel.Status(),
              QStringLiteral("No capture device is open: nothing can be recorded."));
    panel.accept();
}

TEST_F(RecordPanelTest, WithTheDefaultsTheSourceKeepsItsNormalVolumeAndAHalfScaleToneStartsATake) {
    START_PULSE_SERVER_OR_SKIP(m_server);
    ASSERT_TRUE(Sondrel::InitAll());
    const int nPipe = DeviceOf("pipe");
    ASSERT_GE(nPipe, 0);
    Settings().setValue(QStringLiteral("Projects/Devices"), nPipe); // and nothing else
    m_pPanel = std::make_unique<CRecordPanel>(SoundGroup::A, Folder());
    ASSERT_EQ(CapturedSource(*m_pPanel), QStringLiteral("pipe"));
    auto* pVolume = FindControl<QSlider>(m_pPanel.get(), RecordControl::Volume);
    EXPECT_EQ(pVolume->value(), 40);
    const QString strPipe = Sondrel::GetDevices().value(nPipe);
    EXPECT_EQ(Sondrel::GetInVol(strPipe), 100) << "the volume other programs hear stays as it was";

    Click(RecordControl::AutoRecord);
    // No silence follows: the take stays open until the window closes, and nothing is asked.
    m_server.PlayInRealTime(ToneThenSilence(1.0, 0, 16384));
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_pPanel->Voice().m_bAutoTake; }, 10000))
        << "extremes " << m_pPanel->Voice().m_nLevelMin << '-' << m_pPanel->Voice().m_nLevelMax;
    m_server.WaitPlayed();

    // The slider's top is the loudest a program should set.
    pVolume->setValue(100);
    EXPECT_EQ(Sondrel::GetInVol(strPipe), 153);
    EXPECT_EQ(Settings().value(QStringLiteral("Projects/Volume")).toInt(), 100)
        << "the setting is the slider's position";
}

TEST_F(RecordPanelTest,
       WithoutAStoredChoiceThePanelOpensOnTheDefaultSourceAndAChosenDeviceGetsTheSlidersVolume) {
    m_server.m_strDefaultSource = QStringLiteral("pipe");
    START_PULSE_SERVER_OR_SKIP(m_server);
    ASSERT_TRUE(Sondrel::InitAll());
    const int nPipe = DeviceOf("pipe");
    const int nSine = DeviceOf("sine");
    ASSERT_GT(nPipe, 0) << "the default source is not the first in the list";
    ASSERT_GE(nSine, 0);
    // Another program turned the sine source down.
    const QString strSine = Sondrel::GetDevices().value(nSine);
    ASSERT_TRUE(Sondrel::SetInput(strSine, strSine));
    ASSERT_TRUE(Sondrel::SetInVol(30));

    m_pPanel = std::make_unique<CRecordPanel>(SoundGroup::A, Folder());
    EXPECT_EQ(FindControl<QComboBox>(m_pPanel.get(), RecordControl::Devices)->currentIndex(),
              nPipe);
    EXPECT_EQ(CapturedSource(*m_pPanel), QStringLiteral("pipe"));
    EXPECT_EQ(Sondrel::GetInVol(strSine), 30) << "a device not chosen is left alone";

    ChooseDevice(*m_pPanel, nSine);
    EXPECT_EQ(CapturedSource(*m_pPanel), QStringLiteral("sine"));
    EXPECT_EQ(Sondrel::GetInVol(strSine), 100) << "the slider shows 40, the source's normal volume";
    EXPECT_EQ(Settings().value(QStringLiteral("Projects/Devices")).toInt(), nSine);
}

TEST_F(RecordPanelTest, ADeviceWhoseNameStartsWithAnothersIsCapturedFromItself) {
    m_server.m_extraSources = QStringList{QStringLiteral("Mic"), QStringLiteral("Mic 2")};
    START_PULSE_SERVER_OR_SKIP(m_server);
    ASSERT_TRUE(Sondrel::InitAll());
    m_pPanel = std::make_unique<CRecordPanel>(SoundGroup::A, Folder());
    auto* pDevices = FindControl<QComboBox>(m_pPanel.get(), RecordControl::Devices);
    const struct {
        const char* pDevice;
        const char* pSource;
    } choices[] = {{"Mic", "extra1"}, {"Mic 2", "extra2"}, {"Mic", "extra1"}};
    for (const auto& choice : choices) {
        const int nIndex =
            pDevices->findText(QString::fromLatin1(choice.pDevice), Qt::MatchExactly);
        ASSERT_GE(nIndex, 0) << choice.pDevice;
        ChooseDevice(*m_pPanel, nIndex);
        EXPECT_EQ(CapturedSource(*m_pPanel), QString::fromLatin1(choice.pSource)) << choice.pDevice;
        EXPECT_TRUE(m_pPanel->Recorder().m_soundIn.IsRecording()) << choice.pDevice;
    }
}

TEST_F(RecordPanelTest, AfterTheServerEndedThePanelSaysSoAndFindsTheNextServer) {
    {
        CPulseServer first;
        START_PULSE_SERVER_OR_SKIP(first);
        ASSERT_TRUE(Sondrel::InitAll());
        m_pPanel = std::make_unique<CRecordPanel>(SoundGroup::A, Folder());
        ASSERT_EQ(FindControl<QComboBox>(m_pPanel.get(), RecordControl::Devices)->count(), 2);
        first.Kill();
        ASSERT_TRUE(QTest::qWaitFor([] { return Sondrel::GetDevices().isEmpty(); }, 10000));
    }
    // Choosing a device, or opening the window, with no server: the status says why nothing works.
    ChooseDevice(*m_pPanel, 0);
    EXPECT_EQ(m_pPanel->Status(), kNoServer);
    {
        CRecordPanel panel(SoundGroup::A, Folder());
        EXPECT_EQ(FindControl<QComboBox>(&panel, RecordControl::Devices)->count(), 0);
        EXPECT_EQ(panel.Status(), kNoServer);
        // Longer than the box: it starts at its beginning and is whole in the tool tip.
        EXPECT_EQ(FindControl<QLineEdit>(&panel, RecordControl::Status)->toolTip(), kNoServer);
        EXPECT_EQ(FindControl<QLineEdit>(&panel, RecordControl::Status)->cursorPosition(), 0);
        panel.accept();
    }

    // The server is back: choosing the device in the open window captures again, and a window
    // opened now lists the devices.
    START_PULSE_SERVER_OR_SKIP(m_server);
    ChooseDevice(*m_pPanel, 0);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return m_pPanel->Recorder().m_soundIn.IsCapturing(); }, 5000));
    EXPECT_EQ(m_pPanel->Status(), QStringLiteral("Ready to record"));
    m_pPanel.reset();
    m_pPanel = std::make_unique<CRecordPanel>(SoundGroup::A, Folder());
    EXPECT_EQ(FindControl<QComboBox>(m_pPanel.get(), RecordControl::Devices)->count(), 2);
    EXPECT_TRUE(m_pPanel->Recorder().m_soundIn.IsRecording());
}

TEST_F(RecordPanelTest, AnInvalidOidIsAskedForAgainWithTheReasonAndTheTakeIsKept) {
    START_PULSE_SERVER_OR_SKIP(m_server);
    OpenOnThePipe(SoundGroup::A);
    Click(RecordControl::AutoRecord);
    // What the question showed each time, and what the user typed.
    QStringList shownReasons;
    QStringList shownOids;
    auto answer = [&](const char* pOid, int nResult) {
        m_prompts.QueueDialog([&, pOid, nResult](QDialog& dialog) {
            auto& putCode = static_cast<CPutCodeDialog&>(dialog);
            shownReasons.append(putCode.m_strReason);
            shownOids.append(putCode.m_strOid);
            putCode.m_strOid = QString::fromLatin1(pOid);
            return nResult;
        });
    };
    answer("0", QDialog::Accepted);
    answer("", QDialog::Accepted);
    answer("65233", QDialog::Accepted);
    answer("11", QDialog::Accepted);
    m_server.PlayInRealTime(ToneThenSilence(2.5, 2 * 44100));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return QFile::exists(Folder() + QStringLiteral("00011.mp3")); }, 20000));
    const QString strReason = QStringLiteral("The OID must be a number from 1 to 65232.");
    EXPECT_EQ(shownReasons, (QStringList{QString(), strReason, strReason, strReason}));
    EXPECT_EQ(shownOids,
              (QStringList{QString(), QStringLiteral("0"), QString(), QStringLiteral("65233")}))
        << "what was typed is shown again";
    EXPECT_EQ(m_pPanel->m_strLastOid, QStringLiteral("00011"));
    EXPECT_TRUE(ReadMp3Header(Folder() + QStringLiteral("00011.mp3")).has_value());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return m_pPanel->Status() == QStringLiteral("Automatic recording"); }, 5000));

    // Cancelled after an invalid OID: nothing is stored, and automatic recording goes on.
    const QStringList before = QDir(Folder()).entryList(QDir::Files);
    answer("0", QDialog::Accepted);
    answer("0", QDialog::Rejected);
    m_server.PlayInRealTime(ToneThenSilence(2.5, 2 * 44100));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownReasons.size() == 6; }, 20000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_pPanel->Voice().m_bAutoRecord; }, 5000));
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files), before);
    EXPECT_EQ(m_pPanel->Status(), QStringLiteral("Automatic recording"));
}

TEST_F(RecordPanelTest, PathShowsTheFolderOfTheNextTakeAndStatCarriesItsWholeText) {
    START_PULSE_SERVER_OR_SKIP(m_server);
    OpenOnThePipe(SoundGroup::A);
    auto* pPath = FindControl<QLineEdit>(m_pPanel.get(), RecordControl::Path);
    auto* pStatus = FindControl<QLineEdit>(m_pPanel.get(), RecordControl::Status);
    EXPECT_EQ(pPath->text(), Folder());
    EXPECT_EQ(pStatus->toolTip(), QStringLiteral("Ready to record"));

    // Smart A/B from group A proposes group B for the next automatic take.
    FindControl<QCheckBox>(m_pPanel.get(), RecordControl::SmartAB)->click();
    EXPECT_EQ(pPath->text(), Folder());
    Click(RecordControl::AutoRecord);
    EXPECT_EQ(pPath->text(), Folder() + QStringLiteral("B/"));
    EXPECT_EQ(pStatus->toolTip(), QStringLiteral("Automatic recording"));
    m_prompts.QueueDialog([](QDialog& dialog) {
        auto& putCode = static_cast<CPutCodeDialog&>(dialog);
        EXPECT_EQ(putCode.m_nGroup, 1);
        putCode.m_strOid = QStringLiteral("5");
        return static_cast<int>(QDialog::Accepted);
    });
    m_server.PlayInRealTime(ToneThenSilence(2.5, 2 * 44100));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return QFile::exists(Folder() + QStringLiteral("B/00005.mp3")); }, 20000));
    // After a take in group B, the next goes to group A; by hand, takes go to the group of the
    // last.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pPath->text() == Folder(); }, 5000))
        << pPath->text().toStdString();
    Click(RecordControl::AutoRecord);
    EXPECT_EQ(pPath->text(), Folder() + QStringLiteral("B/"));
}

TEST_F(RecordPanelTest, TheLowestAndHighestLevelsReadAsARange) {
    START_PULSE_SERVER_OR_SKIP(m_server);
    m_feed = CPulseServer::Feed::Tone; // half scale: the levels reach -48 and +48
    OpenOnThePipe(SoundGroup::A);
    auto* pExtremes = FindControl<QLabel>(m_pPanel.get(), RecordControl::Extremes);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return pExtremes->text() == QStringLiteral("-48% to +48%"); }, 5000))
        << pExtremes->text().toStdString();
    // No text of the window runs two numbers together, and the widest range fits its label.
    const QRegularExpression runTogether(QStringLiteral("\\d\\s*[-+]\\s*\\d"));
    for (const QLabel* pLabel : m_pPanel->findChildren<QLabel*>())
        EXPECT_FALSE(runTogether.match(pLabel->text()).hasMatch()) << pLabel->text().toStdString();
    EXPECT_LE(pExtremes->fontMetrics().horizontalAdvance(QStringLiteral("-100% to +100%")),
              pExtremes->contentsRect().width());
    EXPECT_TRUE(pExtremes->toolTip().contains(QStringLiteral("percent of full scale")));
}

TEST_F(RecordPanelTest, LongDeviceNamesAreWholeInTheListsAndTheirToolTips) {
    const QString strLong =
        QStringLiteral("Built-in Audio Analog Stereo Microphone of the Conference Headset 2");
    m_server.m_extraSources = QStringList{QStringLiteral("Mic"), strLong};
    START_PULSE_SERVER_OR_SKIP(m_server);
    ASSERT_TRUE(Sondrel::InitAll());
    // Some styles open a list as wide as its box, others as a menu that fits its items.
    struct StyleBack {
        QString strName;
        ~StyleBack() { QApplication::setStyle(strName); }
    } styleBack{QApplication::style()->name()};
    for (const char* pStyle : {"Windows", "Fusion"}) {
        SCOPED_TRACE(pStyle);
        ASSERT_NE(QApplication::setStyle(QLatin1String(pStyle)), nullptr);
        m_pPanel = std::make_unique<CRecordPanel>(SoundGroup::A, Folder());
        m_pPanel->show();
        auto* pDevices = FindControl<QComboBox>(m_pPanel.get(), RecordControl::Devices);
        const int nLong = pDevices->findText(strLong, Qt::MatchExactly);
        ASSERT_GE(nLong, 0);
        const QRect devicesAt = pDevices->geometry();
        ChooseDevice(*m_pPanel, nLong);
        // The device has no ports: its line is the device itself.
        for (RecordControl id : {RecordControl::Devices, RecordControl::Lines}) {
            auto* pBox = FindControl<QComboBox>(m_pPanel.get(), id);
            SCOPED_TRACE(ControlIdNumber(id));
            ASSERT_EQ(pBox->currentText(), strLong);
            EXPECT_EQ(pBox->toolTip(), strLong);
            for (int i = 0; i < pBox->count(); ++i)
                EXPECT_EQ(pBox->itemData(i, Qt::ToolTipRole).toString(), pBox->itemText(i));
            ASSERT_GT(pBox->fontMetrics().horizontalAdvance(strLong), pBox->width())
                << "the name is longer than the box";
            pBox->showPopup();
            QAbstractItemView* pView = pBox->view();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(pView->window()));
            const QModelIndex index = pBox->model()->index(pBox->currentIndex(), 0);
            EXPECT_GE(pView->viewport()->width(), pView->sizeHintForIndex(index).width());
            EXPECT_GE(pView->viewport()->width(), pView->fontMetrics().horizontalAdvance(strLong));
            pBox->hidePopup();
        }
        EXPECT_EQ(pDevices->geometry(), devicesAt) << "the box stays where it was placed";
        // Another device: the box's tool tip follows.
        ChooseDevice(*m_pPanel, pDevices->findText(QStringLiteral("Mic"), Qt::MatchExactly));
        EXPECT_EQ(pDevices->toolTip(), QStringLiteral("Mic"));
        m_pPanel.reset();
    }
}

namespace {

enum class Fault { ServerKilled, FeedFrozen };

} // namespace

class RecordPanelFaultTest : public RecordPanelTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(RecordPanelFaultTest, ACaptureThatEndsDuringATakeKeepsTheEarlierSoundAndSaysWhy) {
    START_PULSE_SERVER_OR_SKIP(m_server);
    m_feed = CPulseServer::Feed::Tone;
    OpenOnThePipe(SoundGroup::A);
    const QString strSound = Folder() + QStringLiteral("00007.mp3");
    ASSERT_TRUE(WriteTestFile(strSound, "the earlier sound"));
    FindControl<QLineEdit>(m_pPanel.get(), RecordControl::Oid)->setText(QStringLiteral("7"));
    m_prompts.QueueAnswer(IUserPrompts::Answer::Yes); // replace 00007.mp3
    Click(RecordControl::Record);
    ASSERT_TRUE(FindControl(m_pPanel.get(), RecordControl::Stop)->isEnabled());
    QTest::qWait(1000);
    if (GetParam() == Fault::ServerKilled)
        m_server.Kill();
    else
        m_server.Freeze();
    // The panel learns of it by itself: the take ends, and Record and AutoRecord wait for a device
    // that works.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !FindControl(m_pPanel.get(), RecordControl::Stop)->isEnabled(); }, 10000));
    Click(RecordControl::Stop);
    EXPECT_FALSE(FindControl(m_pPanel.get(), RecordControl::Record)->isEnabled());
    EXPECT_FALSE(FindControl(m_pPanel.get(), RecordControl::AutoRecord)->isEnabled());
    EXPECT_EQ(
        m_pPanel->Status(),
        GetParam() == Fault::ServerKilled
            ? QStringLiteral("The sound server went away: nothing is recorded until a device "
                             "works again. The take was not stored.")
            : QStringLiteral("The capture device sent no sound for a second: nothing is "
                             "recorded until a device works again. The take was not stored."));
    EXPECT_TRUE(FindControl<CLevelView>(m_pPanel.get(), RecordControl::Level)->Image().isNull())
        << "the level display stopped";
    EXPECT_EQ(ReadTestFile(strSound), QByteArray("the earlier sound"));
    if (GetParam() == Fault::FeedFrozen) {
        // The device sends again and is chosen: the panel records again.
        m_server.Freeze(false);
        m_pPanel->OnLineInChanged();
        EXPECT_TRUE(FindControl(m_pPanel.get(), RecordControl::Record)->isEnabled());
        EXPECT_TRUE(FindControl(m_pPanel.get(), RecordControl::AutoRecord)->isEnabled());
        EXPECT_EQ(m_pPanel->Status(), QStringLiteral("Ready to record"));
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, RecordPanelFaultTest,
                         ::testing::Values(Fault::ServerKilled, Fault::FeedFrozen));
