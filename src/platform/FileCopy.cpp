#include "platform/FileCopy.h"

#include "platform/SafeFile.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t kChunk = 1024 * 1024;

// Whole sentences with the path as %1 and the system's reason as %2, so that a translation can put
// them where its grammar wants them.
const char* const kCannotRead = QT_TRANSLATE_NOOP("FileCopy", "Cannot read %1: %2");
const char* const kCannotCreate = QT_TRANSLATE_NOOP("FileCopy", "Cannot create %1: %2");
const char* const kCannotWrite = QT_TRANSLATE_NOOP("FileCopy", "Cannot write %1: %2");
const char* const kCannotFlush = QT_TRANSLATE_NOOP("FileCopy", "Cannot flush %1: %2");

// Both values go into one arg call, so a "%2" inside a path is not taken for a placeholder. The
// caller passes errno in before another call can change it.
QString ErrorText(const char* pWhat, const QString& strPath, int nErrno) {
    return QCoreApplication::translate("FileCopy", pWhat)
        .arg(strPath, QString::fromLocal8Bit(std::strerror(nErrno)));
}

// Closes the descriptor when the copy leaves early.
struct Fd {
    int n = -1;
    ~Fd() {
        if (n >= 0)
            ::close(n);
    }
    // Hands the descriptor over, so that the destructor does not close it a second time.
    int Release() {
        int r = n;
        n = -1;
        return r;
    }
};

Result CopyAndFlush(int nIn, const QString& strFrom, int nOut, const QString& strTo,
                    const CopyProgress& progress) {
    struct stat st {};
    if (::fstat(nIn, &st) != 0)
        return Result::Fail(ErrorText(kCannotRead, strFrom, errno));
    const std::int64_t nTotal = st.st_size;
    std::int64_t nCopied = 0;
    std::vector<char> buffer(kChunk);
    for (;;) {
        ssize_t nRead = ::read(nIn, buffer.data(), buffer.size());
        if (nRead < 0) {
            if (errno == EINTR)
                continue;
            return Result::Fail(ErrorText(kCannotRead, strFrom, errno));
        }
        if (nRead == 0)
            break;
        for (ssize_t nDone = 0; nDone < nRead;) {
            ssize_t nWritten = ::write(nOut, buffer.data() + nDone, nRead - nDone);
            if (nWritten < 0) {
                if (errno == EINTR)
                    continue;
                return Result::Fail(ErrorText(kCannotWrite, strTo, errno));
            }
            nDone += nWritten;
        }
        nCopied += nRead;
        if (progress)
            progress(nTotal, nCopied);
    }
    if (::fsync(nOut) != 0)
        return Result::Fail(ErrorText(kCannotFlush, strTo, errno));
    return Result::Ok();
}

} // namespace

Result CopyFileWithProgress(const QString& strFrom, const QString& strTo,
                            const CopyProgress& progress) {
    const QByteArray to = QFile::encodeName(strTo);
    // The source first: a failed open must not have emptied the target.
    QString strError;
    Fd in{OpenPlainFile(strFrom, false, &strError)};
    if (in.n < 0)
        return Result::Fail(strError);

    Fd out{::open(to.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
    if (out.n < 0)
        return Result::Fail(ErrorText(kCannotCreate, strTo, errno));

    // Only a plain file that this copy wrote is removed again on failure, never a device.
    struct stat stOut {};
    const bool bRegular = ::fstat(out.n, &stOut) == 0 && S_ISREG(stOut.st_mode);
    const Result result = CopyAndFlush(in.n, strFrom, out.n, strTo, progress);
    const int nClosed = ::close(out.Release());
    const int nErr = errno;
    if (result && nClosed == 0)
        return result;
    if (bRegular)
        ::unlink(to.constData());
    return result ? Result::Fail(ErrorText(kCannotWrite, strTo, nErr)) : result;
}

Result CopyFileWithProgress(const QString& strFrom, int nToFd, const QString& strTo,
                            const CopyProgress& progress) {
    QString strError;
    Fd in{OpenPlainFile(strFrom, false, &strError)};
    if (in.n < 0)
        return Result::Fail(strError);
    // Writing starts at the descriptor's current position.
    return CopyAndFlush(in.n, strFrom, nToFd, strTo, progress);
}
