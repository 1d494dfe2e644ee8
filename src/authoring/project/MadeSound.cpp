/*
 * Makes or takes over a temporary file, enters it for the interruption clean-up, and undoes both
 * on release; taking a new file first lets go of the one held.
 */
#include "authoring/project/MadeSound.h"

#include "platform/Corvex.h"
#include "platform/Interruption.h"
#include "platform/SafeFile.h"

#include <QFile>

#include <unistd.h>

Result CMadeSound::Create(const QString& strName, const QString& strSuffix) {
    Release();
    TemporaryFile temporary;
    const Result created =
        CreateTemporaryBeside(Corvex::GetAppTempPath() + strName, &temporary, strSuffix);
    if (created)
        Take(temporary.strPath, temporary.nFd);
    return created;
}

void CMadeSound::Take(const QString& strPath, int nFd) {
    Release();
    m_strPath = strPath;
    m_nFd = nFd;
    m_nRegistered = RegisterTemporary(strPath);
}

// Every field returns to its empty value, so a second call, such as the destructor's, removes and
// closes nothing.
void CMadeSound::Release() {
    if (!m_strPath.isEmpty())
        QFile::remove(m_strPath);
    UnregisterTemporary(m_nRegistered);
    m_nRegistered = -1;
    if (m_nFd >= 0)
        ::close(m_nFd);
    m_strPath.clear();
    m_nFd = -1;
}
