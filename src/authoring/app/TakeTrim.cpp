#include "authoring/app/TakeTrim.h"

#include "authoring/audio/TakeRecorder.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>

namespace {

// Nobody watches one take's trimming: the level display and the window stay painted, and a key
// pressed meanwhile waits until the take is done rather than starting the next one inside it.
class CTakeTrimProgress : public ISoundProgress {
public:
    void SetHeading(const QString&) override {}
    void SetRange(int) override {}
    void StepIt() override {}
    void SetDetailText(const QString&) override {}
    void PumpMessages() override {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
};

} // namespace

TrimmedSound TrimStoredTake(const QString& strFolder, int nOid, SoundGroup group) {
    LoudnessItem item;
    item.nOid = nOid;
    item.group = group;
    item.strPath = CTakeRecorder::TargetFile(strFolder, nOid, group);
    // Named as the project names it ("B/00012.mp3"), as Trim Silence names its sounds.
    item.strName = item.strPath.startsWith(strFolder) ? item.strPath.mid(strFolder.size())
                                                      : QFileInfo(item.strPath).fileName();
    TrimRequest request = ConfiguredTrim();
    request.items = {item};
    request.nJobs = 1;
    CTakeTrimProgress progress;
    const TrimReport report = TrimSilence(request, progress);
    if (report.sounds.isEmpty()) {
        TrimmedSound notRun;
        notRun.item = item;
        notRun.bFailed = true;
        notRun.strReason =
            QCoreApplication::translate("CRecordPanel", "the trimming did not reach the take");
        return notRun;
    }
    return report.sounds.front();
}

QString TakeTrimText(const TrimmedSound& trimmed) {
    if (trimmed.bFailed)
        return QCoreApplication::translate(
                   "CRecordPanel", "Its silence could not be taken off (%1); it stays as recorded.")
            .arg(trimmed.strReason);
    if (!trimmed.bTrimmed)
        return QString();
    return QCoreApplication::translate("CRecordPanel", "%1 s of silence taken off.")
        .arg(trimmed.dCutStart + trimmed.dCutEnd, 0, 'f', 1);
}
