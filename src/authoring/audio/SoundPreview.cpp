#include "authoring/audio/SoundPreview.h"

#include "authoring/project/SoundTools.h"
#include "platform/ProcessRunner.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cstring>

namespace {

// The playback stream holds three blocks; this much silence after the sound pushes its end
// through the server before the stream is closed.
constexpr int kTrailingBlocks = 20;

} // namespace

CSoundPreview::CSoundPreview() {
    m_out.m_pDataCallback = &CSoundPreview::Fill;
    m_out.m_pUser = this;
}

CSoundPreview::~CSoundPreview() {
    m_out.Stop();
}

Result CSoundPreview::Decode(const QByteArray& mp3, QByteArray* pSamples) {
    CMadeSound input;
    CMadeSound output;
    if (Result created = input.Create(QStringLiteral("preview.mp3"), QStringLiteral(".mp3"));
        !created)
        return created;
    if (Result created = output.Create(QStringLiteral("preview.raw"), QStringLiteral(".raw"));
        !created)
        return created;
    {
        QFile file;
        if (!file.open(input.Fd(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle) ||
            file.write(mp3) != mp3.size() || !file.flush())
            return Result::Fail(
                QCoreApplication::translate("SoundPreview", "Cannot write a temporary file: %1")
                    .arg(file.errorString()));
    }
    const CapturedOutput run = RunAndCapture(FindTool(QStringLiteral("ffmpeg")),
                                             {QStringLiteral("-nostdin"),
                                              QStringLiteral("-hide_banner"),
                                              QStringLiteral("-loglevel"),
                                              QStringLiteral("error"),
                                              QStringLiteral("-protocol_whitelist"),
                                              QStringLiteral("file"),
                                              QStringLiteral("-f"),
                                              QStringLiteral("mp3"),
                                              QStringLiteral("-i"),
                                              QStringLiteral("file:") + input.Path(),
                                              QStringLiteral("-vn"),
                                              QStringLiteral("-f"),
                                              QStringLiteral("s16le"),
                                              QStringLiteral("-acodec"),
                                              QStringLiteral("pcm_s16le"),
                                              QStringLiteral("-ac"),
                                              QStringLiteral("1"),
                                              QStringLiteral("-ar"),
                                              QStringLiteral("44100"),
                                              QStringLiteral("-y"),
                                              QStringLiteral("file:") + output.Path()});
    if (!run.bStarted)
        return Result::Fail(
            QCoreApplication::translate("SoundPreview", "ffmpeg could not be started: %1")
                .arg(run.strText));
    if (run.nExitCode != 0)
        return Result::Fail(
            QCoreApplication::translate("SoundPreview", "ffmpeg could not decode the sound: %1")
                .arg(run.strText.trimmed()));
    QFile file;
    if (!file.open(output.Fd(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle) || !file.seek(0))
        return Result::Fail(
            QCoreApplication::translate("SoundPreview", "Cannot read a temporary file: %1")
                .arg(file.errorString()));
    *pSamples = file.readAll();
    pSamples->truncate(pSamples->size() & ~qsizetype{1});
    return Result::Ok();
}

Result CSoundPreview::Play(const QByteArray& samples) {
    m_out.Stop();
    m_samples = samples;
    // The device inverts every sample on its way out: inverted here, the server gets the sound.
    CSoundOut::InvertSamples(m_samples.data(), static_cast<int>(m_samples.size()));
    m_samples.append(QByteArray(kTrailingBlocks * m_out.BlockBytes(), '\0'));
    m_nPlayed = 0;
    if (!m_out.Start())
        return Result::Fail(QCoreApplication::translate(
            "SoundPreview", "The sound server cannot play the sound (no server or no output)."));
    return Result::Ok();
}

void CSoundPreview::Stop() {
    m_out.Stop();
}

bool CSoundPreview::IsPlaying() const {
    return m_out.IsPlaying();
}

std::int64_t CSoundPreview::Milliseconds(const QByteArray& samples) {
    return samples.size() / 2 * 1000 / 44100;
}

int CSoundPreview::Fill(CBuffer& buffer, void* pUser) {
    auto* pThis = static_cast<CSoundPreview*>(pUser);
    const qsizetype nAt = pThis->m_nPlayed;
    const qsizetype nPart = std::min<qsizetype>(buffer.m_nLength, pThis->m_samples.size() - nAt);
    if (nPart > 0)
        std::memcpy(buffer.m_pData, pThis->m_samples.constData() + nAt,
                    static_cast<std::size_t>(nPart));
    buffer.m_nLength = static_cast<int>(std::max<qsizetype>(nPart, 0));
    pThis->m_nPlayed = nAt + std::max<qsizetype>(nPart, 0);
    return 1;
}
