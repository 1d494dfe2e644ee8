/*
 * Plays the sound a package holds for an OID, or writes its bytes to a file unchanged. Run checks
 * the arguments first, then the output target, then opens and parses the book, and looks the OID
 * up last; the first step that fails ends the command. For playing, the preview pulls the sound
 * through a callback that reads the package piece by piece, so the open file, the reader and the
 * read position must all outlive the preview. Run then waits until the preview ends or stops
 * making progress.
 */
#include "cli/PlayCommand.h"

#include "authoring/audio/SoundPreview.h"
#include "authoring/project/Mp3StreamInfo.h"
#include "cli/CommandLine.h"
#include "package/PenLookup.h"
#include "platform/SafeFile.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>

namespace {

// A negative member of the pair means there is no sounding OID on that side: {12, -1} gives
// "nearest: 12", and two negatives mean the book has none at all.
QString NearestText(const std::pair<int, int>& nearest) {
    QStringList oids;
    for (int nOid : {nearest.first, nearest.second}) {
        if (nOid >= 0)
            oids.append(QString::number(nOid));
    }
    return oids.isEmpty() ? QStringLiteral("the book has no sounds")
                          : QStringLiteral("nearest: ") + oids.join(QStringLiteral(", "));
}

// The length of a sound in milliseconds from its first frame header and its size, as the sound list
// reckons it; 0 when its start is no MP3.
std::int64_t EstimatedMilliseconds(std::int64_t nLength, CPackageReader& reader,
                                   const PackageRecordRef& ref) {
    // At most the first 2 MiB are read, or the whole sound when it is shorter: enough is wanted to
    // find a frame header, not to decode.
    QByteArray start(static_cast<qsizetype>(std::min<std::int64_t>(nLength, 2 * 1024 * 1024)),
                     Qt::Uninitialized);
    const std::optional<std::int64_t> nRead =
        reader.ReadSoundPart(ref, 0, start.data(), start.size());
    if (!nRead)
        return 0;
    // The read may return fewer bytes than asked for, and the rest of the buffer was never
    // initialised, so it must be cut off before the scan.
    start.truncate(static_cast<qsizetype>(*nRead));
    QBuffer buffer(&start);
    buffer.open(QIODevice::ReadOnly);
    const std::optional<Mp3StreamInfo> info = ScanMp3Stream(buffer);
    // A bit rate of 0 would divide by zero below. With 480,000 bytes after the header offset at 64
    // kbit/s the result is 480,000 * 8 / 64 = 60,000 ms.
    if (!info || info->nBitRate == 0 || info->nSampleRate == 0)
        return 0;
    // Bytes at the bit rate of the first frame: kbit/s are bits a millisecond.
    return (nLength - info->nHeaderOffset) * 8 / info->nBitRate;
}

} // namespace

QString CPlayCommand::Usage() const {
    return QStringLiteral(
        "usage: lexmora-cli play BOOK OID [--second] [--out FILE.mp3]\n"
        "\n"
        "Finds OID in a package as the pen does and plays its sound on the sound server's\n"
        "default output. BOOK is a built package (.dab) or its copy installed on a pen (.das).\n"
        "The cover OID plays the cover; any other OID plays its sound from the index.\n"
        "  --second        for the two-sound kinds, the second sound (group B); an OID with\n"
        "                  one sound, and every OID of the other kinds, plays that one\n"
        "  --out FILE.mp3  write the sound as it was in the project, byte for byte, instead\n"
        "                  of playing it (replaced only when the whole sound is written)\n"
        "Nothing is written to the book. Exit status: 0 played or written, 1 failed (an OID\n"
        "without a sound, a damaged book, no sound server: the reason on standard error),\n"
        "2 wrong arguments.\n");
}

int CPlayCommand::Run(const QStringList& args, QTextStream& out, QTextStream& err) {
    CCommandLine line(args);
    // Asked before the option is taken, so that an --out with an empty name can be told from no
    // --out at all.
    const bool bOutGiven = line.HasOption(QStringLiteral("--out"));
    const QString strOut = line.TakeOption(QStringLiteral("--out"));
    const bool bSecond = line.TakeFlag(QStringLiteral("--second"));
    const QStringList positional = line.Positional();
    if (!line.Error().isEmpty())
        return UsageError(err, line.Error());
    if (positional.size() != 2)
        return UsageError(err, QStringLiteral("a book file and an OID are needed"));
    if (bOutGiven && strOut.isEmpty())
        return UsageError(err, QStringLiteral("--out needs a file name"));
    const QString& strOidText = positional[1];
    // Digits only, because toInt alone would also accept a sign or surrounding blanks. The empty
    // text is tested separately, since all_of is true for an empty range.
    bool bOidOk =
        !strOidText.isEmpty() && std::all_of(strOidText.begin(), strOidText.end(),
                                             [](QChar c) { return c >= u'0' && c <= u'9'; });
    // toInt clears bOidOk again when the digits overflow an int, as 99999999999 does, so the check
    // below catches that too.
    const int nOid = bOidOk ? strOidText.toInt(&bOidOk) : -1;
    if (!bOidOk || nOid > PackageLayout::kHighestOid)
        return UsageError(err, QStringLiteral("the OID is a number from 0 to %1, not %2")
                                   .arg(PackageLayout::kHighestOid)
                                   .arg(Printable(strOidText)));
    const QString strPrefix = QStringLiteral("lexmora-cli ") + Name() + QStringLiteral(": ");
    const QString& strBook = positional.front();
    // The sound never takes the book's place (under its name or through a link to it), nor that
    // of a device or a pipe named for it.
    if (bOutGiven) {
        if (const Result fit = CheckOutputTarget(strOut, {strBook}); !fit) {
            err << strPrefix << fit.strError << '\n';
            return 1;
        }
    }

    // Declared before the reader, so it is destroyed after it; later reads through the reader
    // still find the file open.
    QFile file;
    if (const Result opened = OpenPlainFile(file, strBook, QIODevice::ReadOnly); !opened) {
        err << strPrefix << opened.strError << '\n';
        return 1;
    }
    CPackageReader reader;
    if (!reader.Read(&file)) {
        err << strPrefix << strBook << ": " << reader.ErrorString() << '\n';
        return 1;
    }
    const PenSound found = FindPenSound(reader, nOid, bSecond);
    if (found.what == PenSound::What::None) {
        err << strPrefix << "no sound for OID " << nOid << " ("
            << NearestText(NearestOids(reader, nOid)) << ")\n";
        return 1;
    }
    // --second on an OID without a second sound of its own still finds a sound; bOwnSecond keeps
    // the message from calling it the second one.
    const QString strWhat = found.what == PenSound::What::Cover
                                ? QStringLiteral("the cover")
                                : (bSecond && found.bOwnSecond ? QStringLiteral("its second sound")
                                                               : QStringLiteral("its sound"));

    // Writing needs the complete sound in memory before the target is touched, so a damaged book
    // leaves an existing file as it was.
    if (bOutGiven) {
        const std::optional<QByteArray> sound = reader.ReadSound(found.ref);
        if (!sound) {
            err << strPrefix << strBook << ": " << reader.ErrorString() << '\n';
            return 1;
        }
        if (const Result written = WriteFileSafely(QFileInfo(strOut).absoluteFilePath(), *sound);
            !written) {
            err << strPrefix << written.strError << '\n';
            return 1;
        }
        out << "OID " << nOid << ": " << strWhat << ", " << sound->size() << " bytes written to "
            << strOut << '\n';
        return 0;
    }

    // The sound is read a part at a time as the decoder takes it, and played as it is decoded:
    // however long it is, neither it nor its samples are held whole.
    std::int64_t nRead = 0;
    // Created after nRead and the reader, which its callback captures by reference, so it is
    // destroyed before them.
    CStreamedPreview preview;
    const Result started = preview.Play([&](char* pData, std::int64_t nMax) -> std::int64_t {
        const std::optional<std::int64_t> nPart =
            reader.ReadSoundPart(found.ref, nRead, pData, nMax);
        // A failed read reaches the player as -1. The reason stays in the reader, which is why the
        // messages below ask the reader first and use the player's own error otherwise.
        if (!nPart)
            return -1;
        nRead += *nPart;
        return *nPart;
    });
    if (!started) {
        err << strPrefix << "OID " << nOid << ": "
            << (reader.HasError() ? strBook + QStringLiteral(": ") + reader.ErrorString()
                                  : started.strError)
            << '\n';
        return 1;
    }
    // A short sound is decoded whole before it is heard; a long one says its length from its
    // frames.
    std::int64_t nMilliseconds = preview.DecodedMilliseconds();
    // A negative length means the player does not know it yet; the estimate then takes its place
    // and is printed with "about".
    const bool bExact = nMilliseconds >= 0;
    if (!bExact)
        nMilliseconds = EstimatedMilliseconds(found.ref.nLength, reader, found.ref);
    out << "OID " << nOid << ": playing " << strWhat << " (" << (bExact ? "" : "about ")
        << QString::number(static_cast<double>(nMilliseconds) / 1000, 'f', 2) << " s)\n";
    // The line must appear before the wait below, which can last as long as the sound.
    out.flush();
    // A server that stops taking sound ends the stream; one that freezes is given up on.
    std::int64_t nLastPlayed = -1;
    // The ten seconds limit a standstill, not the whole sound: the deadline starts anew whenever
    // the played position changes. Starting from -1 makes even a first position of 0 count as a
    // change.
    QDeadlineTimer stalled(10000);
    while (preview.IsPlaying() && !stalled.hasExpired()) {
        QThread::msleep(20);
        if (const std::int64_t nPlayed = preview.PlayedMilliseconds(); nPlayed != nLastPlayed) {
            nLastPlayed = nPlayed;
            stalled.setRemainingTime(10000);
        }
    }
    // The outcome and the error are read before Stop, which ends the playback itself. If the
    // preview is still playing here, the deadline ran out.
    const bool bFinished = !preview.IsPlaying() && preview.PlayedToEnd();
    const QString strError = preview.Error();
    preview.Stop();
    if (!strError.isEmpty()) {
        err << strPrefix << "OID " << nOid << ": "
            << (reader.HasError() ? strBook + QStringLiteral(": ") + reader.ErrorString()
                                  : strError)
            << '\n';
        return 1;
    }
    // Reached without an error text: either the position stood still for ten seconds or playback
    // ended before the end of the sound.
    if (!bFinished) {
        err << strPrefix << "the sound server stopped taking the sound\n";
        return 1;
    }
    return 0;
}
