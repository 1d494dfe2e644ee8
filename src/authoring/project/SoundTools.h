#pragma once

#include "platform/ProcessRunner.h"
#include "platform/Result.h"

#include <QHash>
#include <QLocale>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The outside tools, always with an argument list: a file name is never read as an option or a
// command (names with blanks, quotes, "$" or a leading "-" reach the tool unchanged).

// Normalises a file's volume in place: mp3gain with track gain, clipping ignored, and nOffset
// decibels added to the gain it suggests. Returns what the tool printed. mp3gain writes a new
// file and removes the old one before the new one takes its name: never give it a project's
// sound, only a copy of one that takes the sound's name once normalised.
QString RunMp3Gain(const QString& strFile, int nOffset);
// The bit rates (kbit/s) sounds are encoded at, as the window's boxes and the command line offer
// them.
inline const QStringList& BitRateChoices() {
    static const QStringList kBitRates{QStringLiteral("48"), QStringLiteral("64"),
                                       QStringLiteral("96"), QStringLiteral("128"),
                                       QStringLiteral("192")};
    return kBitRates;
}

// The sample rates (kHz) sounds are encoded at.
inline const QStringList& SampleRateChoices() {
    static const QStringList kRates{QStringLiteral("32.0"), QStringLiteral("44.1"),
                                    QStringLiteral("48.0")};
    return kRates;
}

// Re-encodes a file to strKbps ("48" ... "192") and strKhz ("32.0", "44.1", "48.0") through a
// temporary of its own in the private temporary folder, which replaces the file only when the
// encoder finished it in this run. Runs may go side by side.
// Returns what the tool printed; bReplaced (when given) tells whether the file was replaced.
QString RunLame(const QString& strFile, const QString& strKbps, const QString& strKhz,
                bool* pReplaced = nullptr);

// How a sound that is not an MP3 yet is encoded: lame's bit rate (kbit/s, one of
// BitRateChoices) and sample rate (kHz: "32.0", "44.1" or "48.0").
// The longest a sound made from another format may last, in minutes, unless the user sets another
// bound: a longer source is refused before it is decoded.
constexpr int kDefaultMaxMinutes = 60;
constexpr int kLongestMaxMinutes = 24 * 60;

// The last line a decoder printed, in the user's words: without the decoder's internal names and
// addresses ("[mp3 @ 0x...]"), without the input as it was handed over ("file:PATH: ", "pipe:0: "),
// and with a path of strInput shortened to its file name.
QString DecoderReason(const QString& strOutput, const QString& strInput = {});
// Why strPath cannot be a sound's source ("NAME: No such file or directory", "NAME: a folder, not a
// sound file", "NAME: not a regular file" for a pipe or a device); empty when it is a regular file.
QString SourceFileProblem(const QString& strPath);

// The bound the user set: the setting Sound/MaxMinutes of the programs' common settings (1 to
// kLongestMaxMinutes), else kDefaultMaxMinutes.
int ConfiguredMaxMinutes();

struct SoundEncoding {
    QString strKbps = QStringLiteral("64");
    QString strKhz = QStringLiteral("44.1");
    int nMaxMinutes = ConfiguredMaxMinutes(); // the bound on a decoded source's length
};

// Where making a sound tells how far it is: the milliseconds of sound made so far, and of the
// whole sound (0 when that is not known beforehand, as for speech).
using SoundMakingProgress = std::function<void(qint64 nDoneMs, qint64 nTotalMs)>;

// The extensions (lower case, no dot) of the audio files taken in: MP3 is copied as it is, the
// others are decoded by ffmpeg and encoded by lame.
const QStringList& AudioFileExtensions();
// Whether the name ends with one of them / with ".mp3" (any letter case).
bool IsAudioFileName(const QString& strName);
bool IsMp3FileName(const QString& strName);
// "*.mp3 *.wav ..." for a file dialog's filter.
QString AudioFilePatterns();

// The voices texts are spoken in, as espeak-ng names them: Mandarin, "yue" (Cantonese), "en"
// (English). Mandarin is the first of "cmn-latn-pinyin", "cmn" and "zh" whose phonemes for a
// Chinese text are Mandarin's on the installed espeak-ng: the "cmn" of espeak-ng 1.51 reads
// characters as pinyin spelled in English.
const QStringList& SpeechVoices();
// The voice of SpeechVoices() a user names: "cmn" (or "zh", "mandarin"), "yue" ("cantonese"),
// "en" ("english") or a voice's own name, in any letter case; empty for another name.
QString SpeechVoiceNamed(const QString& strName);
// The voice texts are spoken in by default: Mandarin where the locale is zh_CN, zh_SG or zh_TW,
// Cantonese where it is zh_HK or zh_MO, English elsewhere. Only a locale that names no language
// (C, POSIX) leaves it to the window's catalogue language: 0 Simplified Chinese (Mandarin),
// 1 Traditional Chinese (Cantonese), else English.
QString VoiceForLocale(const QLocale& locale, int nLanguage);
// VoiceForLocale of the system's locale.
QString VoiceForLanguage(int nLanguage);
// Speaking speeds in words a minute the synthesiser takes, and its own default.
constexpr int kSlowestSpeech = 80;
constexpr int kFastestSpeech = 450;
constexpr int kDefaultSpeech = 175;
// The longest text spoken at once, in UTF-8 bytes: several pages, and well inside what one
// argument of a program may hold.
constexpr int kLongestSpeech = 64 * 1024;
// Why a text cannot be spoken as it stands (empty, too long, an unknown voice or speed); empty
// when it can.
QString SpeechProblem(const QString& strText, const QString& strVoice, int nSpeed);

// A sound made in the private temporary folder for a while (a decoded file, a spoken text): held
// (locked) so that no clean-up takes it, and removed when this goes.
class CMadeSound {
public:
    CMadeSound() = default;
    CMadeSound(const CMadeSound&) = delete;
    CMadeSound& operator=(const CMadeSound&) = delete;
    ~CMadeSound() { Release(); }
    QString Path() const { return m_strPath; }
    int Fd() const { return m_nFd; }
    // A fresh file of this name and suffix in the private temporary folder, held from now on.
    Result Create(const QString& strName, const QString& strSuffix);
    void Take(const QString& strPath, int nFd);
    void Release();

private:
    QString m_strPath;
    int m_nFd = -1;
    int m_nRegistered = -1; // its place in the interruption clean-up
};

// Where a long sound operation shows its progress: the progress window's heading, bar and detail
// line, and the message pump.
class ISoundProgress {
public:
    virtual ~ISoundProgress() = default;
    virtual void SetHeading(const QString& strText) = 0;
    virtual void SetRange(int nMax) = 0; // 0 hides the bar
    virtual void StepIt() = 0;
    virtual void SetDetailText(const QString& strText) = 0;
    virtual void PumpMessages() = 0;
};

// A sound an operation did not do, and why, in the user's words.
struct SoundFailure {
    QString strSound; // the sound's file name (conversion) or the source's path (import)
    QString strReason;
    int nItem = -1; // its place in the operation's list
};

// What a sound operation did: how many sounds it did, and each one it did not, in order.
struct SoundResults {
    int nDone = 0;
    QList<SoundFailure> failures;
};

// The text that says how many of nCount sounds an operation did not do, and which, grouped by
// reason ("2 of 50 sounds failed: 00002.mp3, 00003.mp3: lame could not encode the sound"); at
// most nNames names are written out.
QString SoundFailureText(const SoundResults& results, int nCount, int nNames = 20);

// One sound of a batch import: a file (strSource), or a text to speak when strText is not empty.
struct ImportItem {
    QString strSource;
    QString strTarget;
    QString strText;
    QString strVoice;
    int nSpeed = kDefaultSpeech;
};

// Makes the MP3 of an item that needs one into the empty file open as nOutFd: a text is spoken by espeak-ng, a file
// that is not an MP3 is decoded by ffmpeg (only plain files, only the file protocol, only audio
// demuxers), and lame encodes the samples as they come, through a pipe (no file but the MP3 is
// written). A source longer than encoding.nMaxMinutes is refused before it is decoded (and, should
// it say less than it holds, once that much went through). onProgress (when given) is told as the
// sound is made. The reason when it cannot be made (a missing tool, the decoder's own words, a
// sound that plays nothing: NotASoundText); the file may then hold a part of it.
Result MakeSound(const ImportItem& item, const SoundEncoding& encoding, int nOutFd,
                 const SoundMakingProgress& onProgress = {});
// The same into a fresh file of the private temporary folder, held in *pSound (to listen to).
Result MakeSound(const ImportItem& item, const SoundEncoding& encoding, CMadeSound* pSound,
                 const SoundMakingProgress& onProgress = {});
// Encodes a wave file (a take) as MakeSound encodes what it decodes, into *pMp3, held; fails when
// the encoder does, or when what it made plays nothing (IsPlayableMp3).
Result EncodeMadeSound(const QString& strWave, const SoundEncoding& encoding, CMadeSound* pMp3);
// Whether an item's sound is made rather than copied as it is, by its name: a text, or a file not
// named as an MP3.
bool NeedsMaking(const ImportItem& item);
// The same, the file read: also a file named as an MP3 that is not one a pen plays (IsPlayableMp3:
// another format under that name, a damaged or an empty one), which the decoder then reads as it
// reads any other format.
bool MustBeMade(const ImportItem& item);
// "notes.mp3: not a sound" (the source's file name), or for a text, that it gives no sound.
QString NotASoundText(const ImportItem& item);

// The files of a folder that a batch import takes: audio files (AudioFileExtensions, any letter
// case) whose name without extension reads as a number from 1 to 65232 (leading blanks and
// digits, "0002 intro" is 2), each to "%05d.mp3" in strGroupFolder (ends with "/"). A target that
// exists is taken only when confirmOverwrite (given the source's file name) says yes. Skipped
// files are listed in pSkipped. Files of one number that are not all MP3 ("00007.wav" and
// "00007.mp3") are all refused: skipped, with the reason by name in pRefused.
QList<ImportItem> QueueBatchImport(const QString& strFolder, const QString& strGroupFolder,
                                   const std::function<bool(const QString&)>& confirmOverwrite,
                                   QStringList* pSkipped = nullptr,
                                   QHash<QString, QString>* pRefused = nullptr);
// Copies the queued files (a failed copy is left out, with its bar step), normalising each with
// offset 6 when bNormalize, nJobs at a time (0: one per core); the texts of the batch import, in
// the files' order, each once its file is done, then the failures when some were not done. Each
// copy is normalised beside its target and takes the target's name only when the normaliser
// succeeded: a failure or a kill leaves the old sound. Items whose sound is made (MakeSound) are
// made side by side too, with encoding.
SoundResults RunBatchImport(const QList<ImportItem>& items, bool bNormalize,
                            ISoundProgress& progress, int nJobs = 0,
                            const SoundEncoding& encoding = {});

// One sound to convert: the OID text of its row and its file in the current group ("" when the
// group has none).
struct ConvertItem {
    QString strOid;
    QString strPath;
};

// Re-encodes each item's file to the bit rate and sample rate, then, when bAdjustVolume,
// normalises it with the volume step's offset (step × 3 dB); the texts of the conversion, with
// the success text only when every sound was converted. Every item counts and moves the bar,
// also one without a file (which is left out, and is no failure). nJobs sounds are converted at
// once (0: one per core); each is reported, in order, once it is done. A sound whose encoding or
// normalising failed stays as it was.
SoundResults ConvertSounds(const QList<ConvertItem>& items, const QString& strKbps,
                           const QString& strKhz, bool bAdjustVolume, int nVolumeStep,
                           ISoundProgress& progress, int nJobs = 0);

// Copies strSource to strTarget and normalises it with offset 6, with the texts of adding
// (bUpdate false) or updating a sound; the success text only when it was done, otherwise the
// reason, which the result holds too. The copy is normalised before it takes the target's name.
// A source that is not an MP3 is made into one first (MakeSound, with encoding).
Result ImportOneSound(const QString& strSource, const QString& strTarget, bool bUpdate,
                      bool bNormalize, ISoundProgress& progress,
                      const SoundEncoding& encoding = {});
// The same for any item: a file, or a text to speak.
Result ImportOneSound(const ImportItem& item, bool bUpdate, bool bNormalize,
                      ISoundProgress& progress, const SoundEncoding& encoding = {});
