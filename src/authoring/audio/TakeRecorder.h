#pragma once

#include "authoring/audio/Pipe.h"
#include "authoring/project/SoundTools.h"
#include "package/SoundFolders.h"

#include <QString>

// What the OID question after a voice-activated take proposes.
struct TakePreset {
    QString strOid;
    SoundGroup group = SoundGroup::A;
};

// How a take ends: stored in the project, or why not.
enum class TakeStored {
    Stored,
    OidLimit,     // the OID is outside 1 to ProjectFolder::kLastOid
    NotEncoded,   // the encoder produced no MP3: nothing is stored, the old sound stays
    Exists,       // the target exists and may not be replaced
    CannotWrite,  // the group's folder cannot be made or the copy failed
    CaptureEnded, // the capture ended before the take did: nothing is stored, the old sound stays
    NoSound,      // nothing was captured after the take started: nothing is stored
};

// Takes into a project: each is captured (beginning with the ring's pre-roll) into a fresh file of
// its own in the program's private temporary folder (".zezozomp3.tmp.XXXXXX", so that two
// recorders at once, in one program or two, never share one), encoded to MP3 by lame and stored
// as "%05d.mp3" in the group's folder, replacing a sound only through a file beside it.
class CTakeRecorder : public CPipe {
public:
    CTakeRecorder();
    ~CTakeRecorder() override;

    // Starts a take: a new temporary file is made and the pre-roll written to it. With nFrames
    // above 0 the take is complete (m_complete) once it holds that many captured sample frames
    // after the pre-roll.
    void StartTake(std::int64_t nFrames = 0);
    // Ends the running take and encodes it at m_strBitRate; false when it must not be stored: the
    // capture ended before the take did (or before it was complete), nothing was captured after
    // the pre-roll, or the encoder did not produce an MP3 (lame missing or failing).
    bool EndTake();
    // Stores the encoded take as OID nOid of the group of the project folder strFolder ("/" at
    // its end); an existing sound is replaced only when bOverwrite. The temporary file is removed
    // in every case.
    TakeStored StoreTake(const QString& strFolder, int nOid, SoundGroup group, bool bOverwrite);
    // Drops an ended take without storing it.
    void DiscardTake();
    // Ends a running take without encoding or storing it.
    void AbandonTake();

    // The proposal for the next voice-activated take: the current group and no OID; with Smart
    // A/B, after a take in group A the same OID in group B, after one in group B group A.
    static TakePreset PresetForSave(bool bSmartAB, SoundGroup group, const QString& strLastOid);

    // The sound file of an OID in a group: strFolder + ("B/") + the OID's sound name, under the
    // real name of an existing file.
    static QString TargetFile(const QString& strFolder, int nOid, SoundGroup group);

    bool IsTakeRunning() const { return m_bTakeRunning; }
    // Seconds since the running take started.
    qint64 ElapsedSeconds() const;

    QString m_strTempFile; // the take's file, from its start until it is stored or dropped
    QString m_strBitRate = QStringLiteral("64");
    bool m_bRecorded = false; // a take has ended since the recorder was made

private:
    CMadeSound m_take;    // the captured wave, held while it is made
    CMadeSound m_encoded; // its encoding, held until it is stored or dropped
    bool m_bTakeRunning = false;
    bool m_bEncoded = false;
    TakeStored m_fault = TakeStored::Stored; // what makes the ended take unfit to store
    qint64 m_tTakeStart = 0;
};
