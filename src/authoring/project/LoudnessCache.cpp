/*
 * Keeps measured loudness figures in a tab-separated text file and hands them out while a file's
 * key is unchanged. Load fills a hash by path, Find and Put work on that hash in memory, and Save
 * writes the whole of it back. Load has to come before Put and Save if the file's earlier entries
 * are to survive. The order of the fields is shared by Load and Save, so a change to one needs the
 * same change in the other and a new heading.
 */
#include "authoring/project/LoudnessCache.h"

#include "platform/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

// The first line names the format and the silence threshold the figures were taken with.
const QByteArray kHeading = QByteArrayLiteral("# lexmora loudness 2 silence -50");
// Roomy for a full table: 200000 entries at the 120 bytes Save reserves for each come to 24 MB.
constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;

// 17 significant digits bring a double back exactly when it is read again.
QByteArray Number(double d) {
    return std::isfinite(d) ? QByteArray::number(d, 'g', 17) : QByteArrayLiteral("-inf");
}

std::optional<double> ParseNumber(const QByteArray& text) {
    if (text == "-inf")
        return -std::numeric_limits<double>::infinity();
    bool bOk = false;
    const double d = text.toDouble(&bOk);
    return bOk && std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
}

} // namespace

std::optional<LoudnessCacheKey> LoudnessKeyOf(const QString& strPath) {
    struct stat st {};
    if (::stat(QFile::encodeName(strPath).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    // Times are joined into whole nanoseconds: 2 s and 5 ns give 2000000005. The seconds are made
    // 64 bits wide before they are multiplied.
    return LoudnessCacheKey{static_cast<std::uint64_t>(st.st_size),
                            std::int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec,
                            static_cast<std::uint64_t>(st.st_ino),
                            std::int64_t{st.st_ctim.tv_sec} * 1000000000 + st.st_ctim.tv_nsec};
}

QString CLoudnessCache::DefaultFile() {
    QString strCache = qEnvironmentVariable("XDG_CACHE_HOME");
    // A relative path is invalid there and ignored.
    if (strCache.isEmpty() || QDir::isRelativePath(strCache))
        strCache = QDir::homePath() + QStringLiteral("/.cache");
    return strCache + QStringLiteral("/Quorvi/loudness.tsv");
}

// Only notes the path; nothing is read until Load.
CLoudnessCache::CLoudnessCache(QString strFile) : m_strFile(std::move(strFile)) {}

// The entries are cleared first, so each early return leaves an empty cache.
void CLoudnessCache::Load() {
    m_entries.clear();
    QFile file;
    if (!OpenPlainFile(file, m_strFile, QIODevice::ReadOnly) || file.size() > kMaxFileSize)
        return;
    // Any other heading discards the whole file, which keeps figures taken under other conditions
    // from being mixed in.
    if (file.readLine().trimmed() != kHeading)
        return;
    while (!file.atEnd() && m_entries.size() < kMaxEntries) {
        const QByteArray line = file.readLine();
        // Field 0 is the path, 1 to 4 the key, 5 to 11 the seven figures, 12 and 13 the sample
        // rate and channels.
        const QList<QByteArray> fields = line.trimmed().split('\t');
        if (fields.size() != 14)
            continue;
        Entry entry;
        bool bSize = false;
        bool bTime = false;
        entry.key.nSize = fields[1].toULongLong(&bSize);
        entry.key.nModifiedNs = fields[2].toLongLong(&bTime);
        bool bInode = false;
        bool bChanged = false;
        entry.key.nInode = fields[3].toULongLong(&bInode);
        entry.key.nChangedNs = fields[4].toLongLong(&bChanged);
        std::optional<double> values[7];
        for (int i = 0; i < 7; ++i)
            values[i] = ParseNumber(fields[5 + i]);
        bool bRate = false;
        bool bChannels = false;
        entry.figures.nSampleRate = fields[12].toInt(&bRate);
        entry.figures.nChannels = fields[13].toInt(&bChannels);
        // One unreadable field drops its line alone; the lines after it are still read.
        if (!bSize || !bTime || !bInode || !bChanged || !bRate || !bChannels ||
            std::any_of(std::begin(values), std::end(values),
                        [](const std::optional<double>& v) { return !v; }))
            continue;
        entry.figures.dIntegrated = *values[0];
        entry.figures.dRange = *values[1];
        entry.figures.dTruePeak = *values[2];
        entry.figures.dSamplePeak = *values[3];
        entry.figures.dLeadingSilence = *values[4];
        entry.figures.dTrailingSilence = *values[5];
        entry.figures.dSeconds = *values[6];
        m_entries.insert(QString::fromUtf8(QByteArray::fromPercentEncoding(fields[0])), entry);
    }
}

// An entry whose key differs is passed over but stays until Put replaces it.
std::optional<LoudnessFigures> CLoudnessCache::Find(const QString& strPath,
                                                    const LoudnessCacheKey& key) const {
    const auto it = m_entries.constFind(strPath);
    if (it == m_entries.cend() || !(it->key == key))
        return std::nullopt;
    return it->figures;
}

// A full table still takes new figures for a path it knows, and silently ignores paths it does
// not.
void CLoudnessCache::Put(const QString& strPath, const LoudnessCacheKey& key,
                         const LoudnessFigures& figures) {
    if (m_entries.size() >= kMaxEntries && !m_entries.contains(strPath))
        return;
    m_entries.insert(strPath, {key, figures});
    m_bChanged = true;
}

Result CLoudnessCache::Save() {
    if (!m_bChanged)
        return Result::Ok();
    QByteArray bytes = kHeading + '\n';
    bytes.reserve(m_entries.size() * 120);
    // A tab in a path is written as %09 and a percent sign as %25, so Load decodes the same path.
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        const LoudnessFigures& f = it->figures;
        // Tabs and line breaks in a path stay out of the table's own.
        bytes +=
            it.key().toUtf8().toPercentEncoding("/ ") + '\t' + QByteArray::number(it->key.nSize) +
            '\t' + QByteArray::number(it->key.nModifiedNs) + '\t' +
            QByteArray::number(it->key.nInode) + '\t' + QByteArray::number(it->key.nChangedNs) +
            '\t' + Number(f.dIntegrated) + '\t' + Number(f.dRange) + '\t' + Number(f.dTruePeak) +
            '\t' + Number(f.dSamplePeak) + '\t' + Number(f.dLeadingSilence) + '\t' +
            Number(f.dTrailingSilence) + '\t' + Number(f.dSeconds) + '\t' +
            QByteArray::number(f.nSampleRate) + '\t' + QByteArray::number(f.nChannels) + '\n';
    }
    // The folder may not exist yet, and the file is written inside it.
    QDir().mkpath(QFileInfo(m_strFile).absolutePath());
    const Result written = WriteFileSafely(m_strFile, bytes);
    // After a failed write the flag stays set, so a later Save tries again instead of returning
    // early.
    if (written)
        m_bChanged = false;
    return written;
}
