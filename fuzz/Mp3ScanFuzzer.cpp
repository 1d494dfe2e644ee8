// The MP3 header scan on any bytes: through a memory device, and through the file path the
// sound list reads every sound by; and the check of a sound a pen plays, which also reads an
// encoder's tag frame and the end of the file.
#include "FuzzScratch.h"
#include "authoring/project/Mp3StreamInfo.h"
#include "authoring/project/SoundRow.h"

#include <QBuffer>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv) {
    FuzzScratch::Initialize(pArgc, pArgv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    QByteArray bytes = FuzzScratch::Bytes(pData, nSize);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const std::optional<Mp3StreamInfo> fromBuffer = ScanMp3Stream(buffer);

    const QString strPath = FuzzScratch::WriteFile(QStringLiteral("00001.mp3"), bytes);
    const std::optional<Mp3StreamInfo> fromFile = ReadMp3Header(strPath);
    // The same bytes give the same answer whichever way they are read.
    if (fromBuffer.has_value() != fromFile.has_value() ||
        (fromBuffer && (fromBuffer->nHeaderOffset != fromFile->nHeaderOffset ||
                        fromBuffer->nSeconds != fromFile->nSeconds)))
        std::abort();
    if (fromBuffer &&
        (fromBuffer->nHeaderOffset < 0 || fromBuffer->nHeaderOffset + 4 > fromBuffer->nFileSize ||
         fromBuffer->nSeconds < 0))
        std::abort();

    SoundRow row;
    const QStringList captions = {QStringLiteral("Stereo"), QStringLiteral("Joint"),
                                  QStringLiteral("Dual"), QStringLiteral("Mono")};
    ReadMp3StreamInfo(captions, row, strPath);
    // Only a file whose frames the scan finds can be a sound a pen plays.
    if (IsPlayableMp3(strPath) && !fromFile)
        std::abort();
    return 0;
}
