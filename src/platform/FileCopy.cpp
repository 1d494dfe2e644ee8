#include "FileCopy.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t kChunk = 1024 * 1024;

QString ErrorText(const QString& strWhat, const QString& strPath, int nErrno) {
    return QStringLiteral("%1 %2: %3").arg(strWhat, strPath, QString::fromLocal8Bit(std::strerror(nErrno)));
}

// Closes the descriptor when the copy leaves early.
struct Fd {
    int n = -1;
    ~Fd() {
        if (n >= 0)
            ::close(n);
    }
    int Release() {
        int r = n;
        n = -1;
        return r;
    }
};

} // namespace

Result CopyFileWithProgress(const QString& strFrom, const QString& strTo,
                            const CopyProgress& progress) {
    const QByteArray from = QFile::encodeName(strFrom);
    const QByteArray to = QFile::encodeName(strTo);

    Fd in{::open(from.constData(), O_RDONLY | O_CLOEXEC)};
    if (in.n < 0)
        return Result::Fail(ErrorText(QStringLiteral("Cannot open"), strFrom, errno));
    struct stat st{};
    if (::fstat(in.n, &st) != 0)
        return Result::Fail(ErrorText(QStringLiteral("Cannot read"), strFrom, errno));
    if (S_ISDIR(st.st_mode))
        return Result::Fail(ErrorText(QStringLiteral("Cannot read"), strFrom, EISDIR));

    Fd out{::open(to.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
    if (out.n < 0)
        return Result::Fail(ErrorText(QStringLiteral("Cannot create"), strTo, errno));

    // Only a plain file that this copy wrote is removed again on failure, never a device.
    struct stat stOut{};
    const bool bRegular = ::fstat(out.n, &stOut) == 0 && S_ISREG(stOut.st_mode);
    auto fail = [&](const QString& strWhat, const QString& strPath, int nErrno) {
        ::close(out.Release());
        if (bRegular)
            ::unlink(to.constData());
        return Result::Fail(ErrorText(strWhat, strPath, nErrno));
    };

    const std::int64_t nTotal = st.st_size;
    std::int64_t nCopied = 0;
    std::vector<char> buffer(kChunk);
    for (;;) {
        ssize_t nRead = ::read(in.n, buffer.data(), buffer.size());
        if (nRead < 0) {
            if (errno == EINTR)
                continue;
            return fail(QStringLiteral("Cannot read"), strFrom, errno);
        }
        if (nRead == 0)
            break;
        for (ssize_t nDone = 0; nDone < nRead;) {
            ssize_t nWritten = ::write(out.n, buffer.data() + nDone, nRead - nDone);
            if (nWritten < 0) {
                if (errno == EINTR)
                    continue;
                return fail(QStringLiteral("Cannot write"), strTo, errno);
            }
            nDone += nWritten;
        }
        nCopied += nRead;
        if (progress)
            progress(nTotal, nCopied);
    }
    if (::fsync(out.n) != 0)
        return fail(QStringLiteral("Cannot flush"), strTo, errno);
    if (::close(out.Release()) != 0) {
        int nErr = errno;
        if (bRegular)
            ::unlink(to.constData());
        return Result::Fail(ErrorText(QStringLiteral("Cannot write"), strTo, nErr));
    }
    return Result::Ok();
}
