#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

class QIODevice;
struct stat;
struct SoundRow;

// What the first MPEG audio frame header of a file says, and the playing time estimated from it.
struct Mp3StreamInfo {
    std::int64_t nFileSize = 0;
    std::int64_t nHeaderOffset = 0; // position of the header's first byte (0xFF)
    int nVersionBit = 0;            // 1 MPEG-1, 0 MPEG-2
    int nLayerCode = 0;             // 1 Layer III, 2 Layer II, 3 Layer I, 0 reserved
    int nBitRate = 0;               // kbit/s; 0 for the free-format and the invalid index
    int nSampleRate = 0;            // Hz; 0 for the reserved index
    int nPadding = 0;
    int nChannelMode = 0;      // 0 stereo, 1 joint stereo, 2 dual channel, 3 single channel
    std::int64_t nSeconds = 0; // every frame counted as 26 ms
    // The same in milliseconds, not rounded to seconds: a total sums these and rounds once.
    std::int64_t nMilliseconds = 0;
};

// Scans a stream from its start for the first 0xFF followed by a byte of 0xF0 or above and decodes
// that header. nullopt when there is none, when it is cut off by the end of the stream, or when it
// is not Layer III. The header must start within 1 MiB after an ID3v2 tag at the stream's start
// (within the first 1 MiB without a tag): the scan stops there. The stream is read through a
// buffer.
std::optional<Mp3StreamInfo> ScanMp3Stream(QIODevice& device);
// The same for a file; nullopt too when it cannot be opened or is not a plain file. When it is a
// plain file, *pFileSize (when given) receives its size, whether or not a header was found.
std::optional<Mp3StreamInfo> ReadMp3Header(const QString& strPath,
                                           std::optional<std::uint64_t>* pFileSize = nullptr);
// The same for pName in the folder open as nDirFd (a whole folder's reader opens it once).
std::optional<Mp3StreamInfo> ReadMp3HeaderAt(int nDirFd, const char* pName,
                                             std::optional<std::uint64_t>* pFileSize = nullptr);

// Whether a sound file is a whole MP3 a pen can play, judged from its first frame header and its
// last few kilobytes (never decoded): its first frame is found as ScanMp3Stream finds it, and its
// frames run to the end of the file, where an ID3v1 or APE tag may follow them.
enum class Mp3Soundness {
    Whole,
    NotPlain,  // missing, not a plain file or not readable: strReason says which
    NoFrame,   // no Layer III frame header where the sound list looks for one
    Truncated, // the last frame is cut off
};
struct Mp3FileCheck {
    Mp3Soundness soundness = Mp3Soundness::Whole;
    QString strReason; // for NotPlain, the system's reason
    std::uint64_t nSize = 0;
};
Mp3FileCheck CheckMp3File(const QString& strPath);
// Whether a file is a sound a pen plays: a whole MP3 (CheckMp3File) of a bit rate the pen knows
// whose frames hold at least one sample to play. The frame an encoder writes first to describe
// the stream holds none, and its count of frames, delay and padding are taken as a decoder takes
// them: an encoding of no samples at all is two frames long, and nothing is heard of it.
bool IsPlayableMp3(const QString& strPath);
// The same for a plain file open as nFd (st: what it is), read with pread only: its offset stays
// where it was, for a copy that follows.
bool IsPlayableOpenMp3(int nFd, const struct stat& st);

// Fills columns 3 to 7 of the row from the file (size, bit rate, sample rate, the channel caption
// of strCaptions[mode], time) and returns the seconds; 0 and the row unchanged when the file is
// not a Layer III stream. *pFileSize as ReadMp3Header gives it; *pMilliseconds (when given)
// receives the length in milliseconds (0 for no stream), for totals rounded once.
std::int64_t ReadMp3StreamInfo(const QStringList& strCaptions, SoundRow& row,
                               const QString& strPath,
                               std::optional<std::uint64_t>* pFileSize = nullptr,
                               std::int64_t* pMilliseconds = nullptr);
// The same for pName in the folder open as nDirFd.
std::int64_t ReadMp3StreamInfoAt(const QStringList& strCaptions, SoundRow& row, int nDirFd,
                                 const char* pName,
                                 std::optional<std::uint64_t>* pFileSize = nullptr,
                                 std::int64_t* pMilliseconds = nullptr);
