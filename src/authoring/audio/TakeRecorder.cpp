#include "authoring/audio/TakeRecorder.h"

#include "authoring/project/ProjectScript.h"
#include "authoring/project/SoundMaking.h"

#include "authoring/project/ProjectFolder.h"
#include "authoring/project/SoundKeeping.h"
#include "authoring/project/SoundTools.h"
#include "platform/Corvex.h"
#include "platform/SafeFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

CTakeRecorder::CTakeRecorder() = default;

CTakeRecorder::~CTakeRecorder() {
    AbandonTake();
}

void CTakeRecorder::AbandonTake() {
    m_bTakeRunning = false;
    CloseOutputFile();
    DiscardTake();
}

void CTakeRecorder::StartTake(std::int64_t nFrames) {
    DiscardTake();
    // Made exclusively under a name nobody else has, and held (locked) until it is stored or
    // dropped, so that no clean-up of another run takes it; the WAVE writer then fills it.
    if (m_take.Create(QStringLiteral("zezozomp3.tmp"), {}))
        m_strTempFile = m_take.Path();
    OpenOutputFile(m_strTempFile, nFrames * m_soundIn.m_format.nBlockAlign);
    m_bTakeRunning = true;
    m_bEncoded = false;
    m_fault = TakeStored::Stored;
    m_tTakeStart = QDateTime::currentSecsSinceEpoch();
}

bool CTakeRecorder::EndTake() {
    const bool bWasRunning = m_bTakeRunning;
    m_bTakeRunning = false;
    // A take that holds all it was to hold stays good whatever the capture did afterwards.
    const bool bComplete = IsOutputComplete();
    CloseOutputFile();
    m_bRecorded = true;
    m_bEncoded = false;
    m_fault = TakeStored::Stored;
    // The stale pre-roll of a capture that died must never replace a sound.
    if (bWasRunning && !bComplete && (m_soundIn.HasEnded() || HasOutputEnd()))
        m_fault = TakeStored::CaptureEnded;
    else if (!bWasRunning || OutputBytes() <= 0)
        m_fault = TakeStored::NoSound;
    if (m_fault != TakeStored::Stored) {
        DiscardTake();
        return false;
    }
    // The encoding is checked as every sound that goes into a project is: one that plays
    // nothing is not stored.
    SoundEncoding encoding;
    encoding.strKbps = m_strBitRate;
    m_bEncoded = static_cast<bool>(EncodeMadeSound(m_take.Path(), encoding, &m_encoded));
    if (m_bEncoded) {
        m_take.Release();
        m_strTempFile = m_encoded.Path();
    }
    return m_bEncoded;
}

void CTakeRecorder::DiscardTake() {
    m_bEncoded = false;
    m_take.Release();
    m_encoded.Release();
    m_strTempFile.clear();
}

qint64 CTakeRecorder::ElapsedSeconds() const {
    return m_bTakeRunning ? QDateTime::currentSecsSinceEpoch() - m_tTakeStart : 0;
}

QString CTakeRecorder::TargetFile(const QString& strFolder, int nOid, SoundGroup group) {
    const QString strGroupFolder =
        group == SoundGroup::B ? ProjectFolder::GroupBFolder(strFolder) : strFolder;
    return ProjectFolder::SoundFile(strGroupFolder, nOid);
}

TakeStored CTakeRecorder::StoreTake(const QString& strFolder, int nOid, SoundGroup group,
                                    bool bOverwrite) {
    const bool bEncoded = m_bEncoded;
    auto finish = [this](TakeStored result) {
        DiscardTake();
        return result;
    };
    if (!ProjectFolder::IsSoundOid(nOid))
        return finish(TakeStored::OidLimit);
    if (m_fault != TakeStored::Stored)
        return finish(m_fault);
    if (!bEncoded)
        return finish(TakeStored::NotEncoded);
    // Group B's folder is made as the group switch of the window makes it.
    if (group == SoundGroup::B && !ProjectFolder::MakeGroupBFolder(strFolder))
        return finish(TakeStored::CannotWrite);
    const QString strTarget = TargetFile(strFolder, nOid, group);
    if (QFileInfo::exists(strTarget) && !bOverwrite)
        return finish(TakeStored::Exists);
    // The sound there until now is kept for Undo first; a take that cannot be written puts it back.
    if (!SoundKeeping::KeepBeforeReplacing(strTarget))
        return finish(TakeStored::CannotWrite);
    if (!ReplaceFile(m_strTempFile, strTarget)) {
        SoundKeeping::ReturnKept(strTarget);
        return finish(TakeStored::CannotWrite);
    }
    // The author's own voice: a draft of the script under this OID is one no more. A script that
    // cannot be written costs the mark only; the take is stored.
    ImportItem take;
    take.strTarget = strTarget;
    NoteImportedSounds({take});
    return finish(TakeStored::Stored);
}

TakePreset CTakeRecorder::PresetForSave(bool bSmartAB, SoundGroup group,
                                        const QString& strLastOid) {
    if (!bSmartAB)
        return {QString(), group};
    if (group == SoundGroup::A)
        return {strLastOid, SoundGroup::B};
    return {QString(), SoundGroup::A};
}
