#include "TakeRecorder.h"

#include "Corvex.h"
#include "ProjectFolder.h"
#include "SafeFile.h"
#include "SoundTools.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

CTakeRecorder::CTakeRecorder() = default;

CTakeRecorder::~CTakeRecorder() {
    AbandonTake();
}

void CTakeRecorder::AbandonTake() {
    m_bTakeRunning = false;
    CloseOutputFile();
    DiscardTake();
}

void CTakeRecorder::StartTake() {
    DiscardTake();
    // Made exclusively under a name nobody else has; the WAVE writer then fills it.
    TemporaryFile take;
    if (CreateTemporaryBeside(Corvex::GetAppTempPath() + QStringLiteral("zezozomp3.tmp"), &take)) {
        ::close(take.nFd);
        m_strTempFile = take.strPath;
    }
    OpenOutputFile(m_strTempFile);
    m_bTakeRunning = true;
    m_bEncoded = false;
    m_tTakeStart = QDateTime::currentSecsSinceEpoch();
}

bool CTakeRecorder::EndTake() {
    m_bTakeRunning = false;
    CloseOutputFile();
    bool bReplaced = false;
    RunLame(m_strTempFile, m_strBitRate, QStringLiteral("44.1"), &bReplaced);
    m_bEncoded = bReplaced;
    m_bRecorded = true;
    return m_bEncoded;
}

void CTakeRecorder::DiscardTake() {
    m_bEncoded = false;
    if (!m_strTempFile.isEmpty())
        QFile::remove(m_strTempFile);
    m_strTempFile.clear();
}

qint64 CTakeRecorder::ElapsedSeconds() const {
    return m_bTakeRunning ? QDateTime::currentSecsSinceEpoch() - m_tTakeStart : 0;
}

QString CTakeRecorder::TargetFile(const QString& strFolder, int nOid, int nGroup) {
    const QString strGroupFolder = nGroup > 0 ? ProjectFolder::GroupBFolder(strFolder) : strFolder;
    return ProjectFolder::FindFile(strGroupFolder, QString::asprintf("%05d.mp3", nOid));
}

TakeStored CTakeRecorder::StoreTake(const QString& strFolder, int nOid, int nGroup, bool bOverwrite) {
    const bool bEncoded = m_bEncoded;
    auto finish = [this](TakeStored result) {
        DiscardTake();
        return result;
    };
    if (nOid < 1 || nOid > kLastOid)
        return finish(TakeStored::OidLimit);
    if (!bEncoded)
        return finish(TakeStored::NotEncoded);
    // Group B's folder is made as the group switch of the window makes it.
    if (nGroup > 0 && !QFileInfo(ProjectFolder::GroupBFolder(strFolder)).isDir() &&
        !QDir().mkdir(strFolder + QStringLiteral("B")))
        return finish(TakeStored::CannotWrite);
    const QString strTarget = TargetFile(strFolder, nOid, nGroup);
    if (QFileInfo::exists(strTarget) && !bOverwrite)
        return finish(TakeStored::Exists);
    return finish(ReplaceFile(m_strTempFile, strTarget) ? TakeStored::Stored : TakeStored::CannotWrite);
}

TakePreset CTakeRecorder::PresetForSave(bool bSmartAB, int nGroup, const QString& strLastOid) {
    if (!bSmartAB)
        return {QString(), nGroup};
    if (nGroup == 0)
        return {strLastOid, 1};
    return {QString(), 0};
}
