/*
 * Wraps the system's file, folder, disk-space, random-number and clock calls, with file operations
 * reporting failure by their return value. The data folder is found from the executable's own path
 * and falls back to the user's data folder when the program folder is marked as installed or is
 * not writable. Three things are shared by the whole process: the random engine and the cached
 * temporary folder, each behind its own mutex, and the fixed date text that replaces the clock
 * while it is set.
 */
#include "platform/Corvex.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <random>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

QString WithSlash(QString strPath) {
    if (!strPath.endsWith(u'/'))
        strPath += u'/';
    return strPath;
}

// Guards each use of the engine, since drawing a number changes its state.
std::mutex g_randomLock;
std::mt19937& RandomEngine() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

QString& FixedDateTime() {
    static QString strText;
    return strText;
}

// Makes sure strDir is a folder of ours that nobody else can enter.
bool IsPrivateFolder(const QByteArray& dir) {
    // lstat does not follow links, so a symbolic link at this path is refused even when it leads
    // to a folder of ours.
    struct stat st {};
    if (lstat(dir.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid())
        return false;
    // A folder of ours with wider permissions is narrowed to 0700 and kept, rather than refused.
    if ((st.st_mode & 0777) != 0700 && chmod(dir.constData(), 0700) != 0)
        return false;
    return true;
}

} // namespace

int Corvex::CheckFileExist(const QString& strPath) {
    if (strPath.isEmpty())
        return 0;
    QFileInfo info(strPath);
    // QFileInfo follows links, so a link whose target is gone counts as not existing.
    return info.exists() && !info.isDir() ? 1 : 0;
}

int Corvex::CheckDirectoryExist(const QString& strPath) {
    return !strPath.isEmpty() && QFileInfo(strPath).isDir() ? 1 : 0;
}

int Corvex::CheckPathOrFileExists(const QString& strPath) {
    return !strPath.isEmpty() && QFileInfo::exists(strPath) ? 1 : 0;
}

bool Corvex::CreateDirectoryW(const QString& strPath) {
    if (strPath.isEmpty())
        return false;
    // Creates one level only: a missing parent or an existing folder gives false. The umask
    // narrows 0777.
    return ::mkdir(QFile::encodeName(strPath).constData(), 0777) == 0;
}

bool Corvex::DeleteFileW(const QString& strPath) {
    if (strPath.isEmpty() || QFileInfo(strPath).isDir())
        return false;
    return ::unlink(QFile::encodeName(strPath).constData()) == 0;
}

bool Corvex::RenameFile(const QString& strFrom, const QString& strTo) {
    if (strFrom.isEmpty() || strTo.isEmpty())
        return false;
    std::error_code ec;
    // Replaces an existing target file, and fails between different file systems. The error_code
    // form keeps a failure from throwing.
    std::filesystem::rename(QFile::encodeName(strFrom).toStdString(),
                            QFile::encodeName(strTo).toStdString(), ec);
    return !ec;
}

// Flushes the file's contents before the rename, so that after a crash the new name does not stand
// for data that never reached the disk. With bSyncFolder the folder entry is flushed too; false
// can then also mean that the rename was done but its flush failed.
bool Corvex::RenameFileDurably(const QString& strFrom, const QString& strTo, bool bSyncFolder) {
    if (strFrom.isEmpty() || strTo.isEmpty())
        return false;
    // O_NOFOLLOW refuses a link as the last part of the path, and O_NONBLOCK keeps the open from
    // waiting on a pipe without a writer.
    const int nFd = ::open(QFile::encodeName(strFrom).constData(),
                           O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (nFd < 0)
        return false;
    const bool bFlushed = ::fsync(nFd) == 0;
    ::close(nFd);
    if (!bFlushed || !RenameFile(strFrom, strTo))
        return false;
    return !bSyncFolder || SyncFolder(QFileInfo(strTo).absolutePath());
}

bool Corvex::SyncFolder(const QString& strFolder) {
    const int nFd =
        ::open(QFile::encodeName(strFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (nFd < 0)
        return false;
    const bool bOk = ::fsync(nFd) == 0;
    ::close(nFd);
    return bOk;
}

bool Corvex::SyncFileSystem(const QString& strPath) {
    const int nFd =
        ::open(QFile::encodeName(strPath).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (nFd < 0)
        return false;
    // Writes out everything pending on the file system that holds strPath, not just that one file.
    const bool bOk = ::syncfs(nFd) == 0;
    ::close(nFd);
    return bOk;
}

QString Corvex::GetAppFileName() {
    std::error_code ec;
    auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {};
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

QString Corvex::GetAppFilePath() {
    const QString strFile = GetAppFileName();
    if (strFile.isEmpty())
        return WithSlash(QDir::currentPath());
    return WithSlash(QFileInfo(strFile).absolutePath());
}

QString Corvex::DataPathFor(const QString& strProgramFolder) {
    // A package's files belong to the package manager, also when the user is root and could
    // write there: the installed folder says so with a marker file.
    const bool bInstalled =
        QFileInfo::exists(strProgramFolder + QString::fromLatin1(kInstalledMarker));
    // Creating files in a folder takes both write and search permission. The marker's path above
    // is plain concatenation, so strProgramFolder must end with a slash.
    if (!bInstalled && ::access(QFile::encodeName(strProgramFolder).constData(), W_OK | X_OK) == 0)
        return strProgramFolder;
    const QString strFolder = WithSlash(GetUserDataPath()) + QStringLiteral("Quorvi/");
    QDir().mkpath(strFolder);
    return strFolder;
}

QString Corvex::GetUserDataPath() {
    QString strData = qEnvironmentVariable("XDG_DATA_HOME");
    // By the XDG base-directory rules a relative path is invalid and ignored.
    if (strData.isEmpty() || QDir::isRelativePath(strData))
        strData = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(strData);
}

QString Corvex::GetAppDataPath() {
    return DataPathFor(GetAppFilePath());
}

QString Corvex::GetAppTempPath() {
    static std::mutex lock;
    static QString strCached;
    std::lock_guard guard(lock);
    // The cached folder is checked again at each call, as it may have been removed or replaced
    // meanwhile. The final slash is cut off because lstat would follow a link through it.
    if (!strCached.isEmpty() && IsPrivateFolder(QFile::encodeName(strCached.chopped(1))))
        return strCached;

    const QString strBase = QDir::tempPath();
    const QByteArray dir = QFile::encodeName(strBase + QStringLiteral("/quorvi-%1").arg(getuid()));
    // EEXIST is the normal case after the first run; IsPrivateFolder then decides whether the
    // existing entry is ours. errno is read only when mkdir has failed.
    if ((::mkdir(dir.constData(), 0700) == 0 || errno == EEXIST) && IsPrivateFolder(dir)) {
        strCached = WithSlash(QFile::decodeName(dir));
        return strCached;
    }
    // The usual name is taken by someone else: use a fresh folder of our own for this run.
    QByteArray pattern = QFile::encodeName(strBase + QStringLiteral("/quorvi-XXXXXX"));
    // mkdtemp creates the folder with mode 0700 and writes the chosen name into pattern, which is
    // why the array is read afterwards.
    if (::mkdtemp(pattern.data()) != nullptr) {
        strCached = WithSlash(QFile::decodeName(pattern));
        return strCached;
    }
    return WithSlash(strBase);
}

std::uint64_t Corvex::GetMyRemainDiskFreeSpace(const QString& strRoot, std::uint64_t nUnit) {
    struct statvfs st {};
    if (strRoot.isEmpty() || ::statvfs(QFile::encodeName(strRoot).constData(), &st) != 0)
        return 0;
    // f_bavail leaves out blocks reserved for root and is counted in units of f_frsize. The cast
    // makes the product 64 bits wide.
    std::uint64_t nFree = static_cast<std::uint64_t>(st.f_bavail) * st.f_frsize;
    // Rounds down to whole units: 10000 free bytes with a unit of 4096 give 8192. Units 0 and 1
    // change nothing, and 0 must not reach the modulo.
    if (nUnit > 1)
        nFree -= nFree % nUnit;
    return nFree;
}

namespace {

// nBytes / nUnit with two decimals, rounded as printf's "%.2f" rounds the quotient (which a
// double holds exactly below 2^53 bytes): to nearest, a tie to the even last digit. Integer
// arithmetic, as the sound list writes one size per sound.
QString TwoDecimals(std::uint64_t nBytes, std::uint64_t nUnit, QLatin1StringView strSuffix) {
    const std::uint64_t nWhole = nBytes / nUnit;
    const std::uint64_t nScaled = nBytes % nUnit * 100; // below 100 × 2^20: no overflow
    std::uint64_t nHundredths = nScaled / nUnit;
    const std::uint64_t nRest = nScaled % nUnit;
    // 1152 bytes in KB leave 12 hundredths and a rest of 512, a tie: 12 is even and stays, giving
    // 1.12. 1408 bytes tie at 37, which is odd, giving 1.38.
    if (2 * nRest > nUnit || (2 * nRest == nUnit && nHundredths % 2 == 1))
        ++nHundredths;
    // Joined before splitting again so that a round-up to 100 hundredths carries: 2047 bytes
    // become 100 + 100 = 200, shown as 2.00 KB.
    const std::uint64_t nValue = nWhole * 100 + nHundredths;
    QString strText = QString::number(nValue / 100);
    strText += u'.';
    strText += QChar(u'0' + static_cast<char16_t>(nValue % 100 / 10));
    strText += QChar(u'0' + static_cast<char16_t>(nValue % 10));
    strText += strSuffix;
    return strText;
}

} // namespace

QString Corvex::GetSizeFromInt(std::uint64_t nBytes) {
    // The unit is chosen before rounding, so 1048575 bytes show as 1024.00 KB, not 1.00 MB.
    if (nBytes >= 1048576)
        return TwoDecimals(nBytes, 1048576, QLatin1StringView(" MB"));
    if (nBytes >= 1024)
        return TwoDecimals(nBytes, 1024, QLatin1StringView(" KB"));
    return QString::number(nBytes) + QLatin1StringView(" Byte");
}

int Corvex::GetRangedRand(int nMin, int nMax) {
    // Bounds may come in either order, since the distribution requires min <= max; both ends can
    // be drawn.
    if (nMax < nMin)
        std::swap(nMin, nMax);
    std::lock_guard guard(g_randomLock);
    return std::uniform_int_distribution<int>(nMin, nMax)(RandomEngine());
}

void Corvex::SeedRandom(std::optional<std::uint32_t> nSeed) {
    std::lock_guard guard(g_randomLock);
    // A given seed restarts a repeatable sequence; without one the engine gets a fresh random
    // seed.
    RandomEngine().seed(nSeed ? *nSeed : std::random_device{}());
}

QString Corvex::GetDateTimeString() {
    // A fixed text is returned exactly as it was set, without a format check; setting an empty one
    // brings the clock back.
    if (!FixedDateTime().isEmpty())
        return FixedDateTime();
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

void Corvex::SetFixedDateTimeString(const QString& strText) {
    FixedDateTime() = strText;
}
