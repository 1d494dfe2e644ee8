/*
 * Measures the loudness, peaks and silent ends of a sound, and puts loudness and peak values into
 * words. The file is decoded by mpg123 in a single pass; each chunk of samples goes to the ebur128
 * meter and is also searched for the first and last frame above the silence threshold. The meter
 * is created when the decoder first announces a format, and that format must hold to the end. The
 * figures are worked out only after the last sample is in.
 */
#include "authoring/project/SoundLoudness.h"

#include "platform/SafeFile.h"

#include <ebur128.h>
#include <mpg123.h>

#include <QCoreApplication>

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sounds shorter than this are measured over their whole length rather than gated in blocks.
constexpr unsigned long kShortSoundMs = 400;

void InitialiseDecoderOnce() {
    // Measurements may start on several threads at once; call_once makes the others wait until the
    // library is ready.
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

struct HandleDeleter {
    void operator()(mpg123_handle* pHandle) const {
        mpg123_close(pHandle);
        mpg123_delete(pHandle);
    }
};
struct MeterDeleter {
    // ebur128_destroy wants the address of the pointer, because it sets it to null; here that is
    // the local parameter.
    void operator()(ebur128_state* pState) const { ebur128_destroy(&pState); }
};

// Turns a linear peak into decibels relative to full scale: 1.0 gives 0 and 0.5 about -6.02. Zero
// has no logarithm and becomes minus infinity, which the text functions below show as silence.
double Decibels(double dLinear) {
    return dLinear > 0 ? 20.0 * std::log10(dLinear) : -std::numeric_limits<double>::infinity();
}

} // namespace

ResultOf<LoudnessFigures> MeasureLoudness(const QString& strPath, double dSilenceThreshold) {
    using Measured = ResultOf<LoudnessFigures>;
    InitialiseDecoderOnce();
    QString strError;
    struct stat st {};
    const int nFd = OpenPlainFileToRead(strPath, &st, &strError);
    if (nFd < 0)
        return Measured::Fail(strError);
    int nError = MPG123_OK;
    std::unique_ptr<mpg123_handle, HandleDeleter> decoder(mpg123_new(nullptr, &nError));
    // The descriptor has no guard yet, so the early exits up to the opening close it by hand.
    if (!decoder) {
        ::close(nFd);
        return Measured::Fail(QString::fromUtf8(mpg123_plain_strerror(nError)));
    }
    // Gapless decoding leaves out the delay and padding an encoder added, where the file records
    // them; otherwise they would count as silence at the ends and lengthen the sound.
    mpg123_param(decoder.get(), MPG123_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0);
    // Floating-point samples at every rate and channel count the file may have.
    mpg123_format_none(decoder.get());
    const long* pRates = nullptr;
    size_t nRates = 0;
    mpg123_rates(&pRates, &nRates);
    // Float is the only encoding allowed for any rate, which is what lets the loop below read the
    // buffer as floats.
    for (size_t i = 0; i < nRates; ++i)
        mpg123_format(decoder.get(), pRates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    if (mpg123_open_fd(decoder.get(), nFd) != MPG123_OK) {
        ::close(nFd);
        return Measured::Fail(QString::fromUtf8(mpg123_strerror(decoder.get())));
    }
    // The decoder reads through the descriptor, which closes with this guard.
    const std::unique_ptr<int, void (*)(int*)> fdGuard(new int(nFd), [](int* p) {
        ::close(*p);
        delete p;
    });

    long nRate = 0;
    int nChannels = 0;
    int nEncoding = 0;
    std::unique_ptr<ebur128_state, MeterDeleter> meter;
    // The threshold comes in decibels and is compared with linear samples: -60 becomes 0.001.
    const float fThreshold = static_cast<float>(std::pow(10.0, dSilenceThreshold / 20.0));
    // Positions are counted in frames, one sample for each channel, from the start of the sound;
    // -1 means that no loud frame was found.
    std::int64_t nFrames = 0;
    std::int64_t nFirstLoud = -1;
    std::int64_t nLastLoud = -1;
    std::vector<unsigned char> buffer(64 * 1024);
    for (;;) {
        size_t nDone = 0;
        // The status is judged only after the samples are used, since a call can deliver bytes
        // together with a status other than OK.
        const int nRead = mpg123_read(decoder.get(), buffer.data(), buffer.size(), &nDone);
        if (nRead == MPG123_NEW_FORMAT) {
            long nNewRate = 0;
            int nNewChannels = 0;
            mpg123_getformat(decoder.get(), &nNewRate, &nNewChannels, &nEncoding);
            // A format announced again with the same values is accepted. A real change ends the
            // measurement, because the meter was set up for one rate and channel count and the
            // positions are turned into seconds with one rate.
            if (meter && (nNewRate != nRate || nNewChannels != nChannels))
                return Measured::Fail(QCoreApplication::translate(
                    "Loudness", "its sample rate or channels change within the sound"));
            if (!meter) {
                nRate = nNewRate;
                nChannels = nNewChannels;
                meter.reset(ebur128_init(static_cast<unsigned>(nChannels),
                                         static_cast<unsigned long>(nRate),
                                         EBUR128_MODE_I | EBUR128_MODE_LRA |
                                             EBUR128_MODE_TRUE_PEAK | EBUR128_MODE_SAMPLE_PEAK));
                if (!meter)
                    return Measured::Fail(QCoreApplication::translate(
                        "Loudness", "the loudness meter cannot take its format"));
                // A sound shorter than the meter's 400 ms block is measured over its whole length.
                ebur128_set_max_window(meter.get(), kShortSoundMs);
            }
        }
        if (nDone > 0 && meter) {
            const auto* pSamples = reinterpret_cast<const float*>(buffer.data());
            // nDone counts bytes: a full buffer of 65536 is 16384 floats, or 8192 stereo frames.
            const size_t nCount = nDone / sizeof(float) / static_cast<size_t>(nChannels);
            if (ebur128_add_frames_float(meter.get(), pSamples, nCount) != EBUR128_SUCCESS)
                return Measured::Fail(
                    QCoreApplication::translate("Loudness", "the loudness meter failed"));
            for (size_t f = 0; f < nCount; ++f) {
                bool bLoud = false;
                // Samples are interleaved, so channel 1 of stereo frame 3 is at index 7. One
                // channel above the threshold makes the whole frame loud.
                for (int c = 0; c < nChannels; ++c)
                    bLoud = bLoud || std::fabs(pSamples[f * nChannels + c]) > fThreshold;
                if (bLoud) {
                    if (nFirstLoud < 0)
                        nFirstLoud = nFrames + static_cast<std::int64_t>(f);
                    nLastLoud = nFrames + static_cast<std::int64_t>(f);
                }
            }
            // Added after the search, which needs nFrames to be the position where this chunk
            // starts.
            nFrames += static_cast<std::int64_t>(nCount);
        }
        if (nRead == MPG123_DONE)
            break;
        // A new format is no error, so reading goes on; any status left over ends the measurement
        // with the decoder's own text.
        if (nRead != MPG123_OK && nRead != MPG123_NEW_FORMAT)
            return Measured::Fail(QString::fromUtf8(mpg123_strerror(decoder.get())));
    }
    // Past this point nRate is set and there is at least one frame, which the divisions below rely
    // on.
    if (!meter || nFrames == 0)
        return Measured::Fail(QCoreApplication::translate(
            "Loudness", "no sound to measure: it decodes to no samples"));

    LoudnessFigures figures;
    figures.nSampleRate = static_cast<int>(nRate);
    figures.nChannels = nChannels;
    figures.dSeconds = static_cast<double>(nFrames) / static_cast<double>(nRate);
    double dValue = 0;
    // A sound with no block above the meter's gate yields minus infinity; dIntegrated then keeps
    // its initial value.
    if (ebur128_loudness_global(meter.get(), &dValue) == EBUR128_SUCCESS && std::isfinite(dValue))
        figures.dIntegrated = dValue;
    // A short word has no gated block; its loudness is that of all of it, unless it is silence.
    const auto nMs = static_cast<unsigned long>(figures.dSeconds * 1000.0);
    // A word of 0.25 s gives nMs 250 and is measured over a window of just that length. Nothing is
    // taken when no frame was loud or when the result is not above -70.
    if (!std::isfinite(figures.dIntegrated) && nFirstLoud >= 0 && nMs > 0 && nMs < kShortSoundMs &&
        ebur128_loudness_window(meter.get(), nMs, &dValue) == EBUR128_SUCCESS &&
        std::isfinite(dValue) && dValue > -70.0)
        figures.dIntegrated = dValue;
    if (ebur128_loudness_range(meter.get(), &dValue) == EBUR128_SUCCESS && std::isfinite(dValue))
        figures.dRange = dValue;
    // Peaks are gathered as linear values, the highest channel counting, and turned into decibels
    // once at the end; starting from 0 makes digital silence come out as minus infinity.
    double dTrue = 0;
    double dSample = 0;
    for (int c = 0; c < nChannels; ++c) {
        if (ebur128_true_peak(meter.get(), static_cast<unsigned>(c), &dValue) == EBUR128_SUCCESS)
            dTrue = std::max(dTrue, dValue);
        if (ebur128_sample_peak(meter.get(), static_cast<unsigned>(c), &dValue) == EBUR128_SUCCESS)
            dSample = std::max(dSample, dValue);
    }
    figures.dTruePeak = Decibels(dTrue);
    figures.dSamplePeak = Decibels(dSample);
    // Without a loud frame the whole length counts as leading silence and none as trailing, so the
    // two never add up to more than the sound.
    if (nFirstLoud < 0) {
        figures.dLeadingSilence = figures.dSeconds;
        figures.dTrailingSilence = 0;
    } else {
        figures.dLeadingSilence = static_cast<double>(nFirstLoud) / static_cast<double>(nRate);
        // Positions start at 0, hence the 1: with 44100 frames at 44100 Hz and the last loud one
        // at 22049, 22050 frames remain, which is 0.5 s.
        figures.dTrailingSilence =
            static_cast<double>(nFrames - 1 - nLastLoud) / static_cast<double>(nRate);
    }
    return Measured::Ok(figures);
}

// Written with one decimal, as in "-16.0 LUFS"; a value that is not finite means nothing could be
// measured above silence.
QString LufsText(double dLufs) {
    return std::isfinite(dLufs) ? QStringLiteral("%1 LUFS").arg(dLufs, 0, 'f', 1)
                                : QCoreApplication::translate("Loudness", "silence");
}

QString DbtpText(double dDbtp) {
    return std::isfinite(dDbtp) ? QStringLiteral("%1 dBTP").arg(dDbtp, 0, 'f', 1)
                                : QCoreApplication::translate("Loudness", "silence");
}
