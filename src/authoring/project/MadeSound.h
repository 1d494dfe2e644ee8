#pragma once

#include "platform/Result.h"

#include <QString>

// A sound made in the private temporary folder for a while (a decoded file, a spoken text): held
// (locked) so that no clean-up takes it, and removed when this goes.
class CMadeSound {
public:
    CMadeSound() = default;
    CMadeSound(const CMadeSound&) = delete;
    CMadeSound& operator=(const CMadeSound&) = delete;
    ~CMadeSound() { Release(); }
    QString Path() const { return m_strPath; }
    int Fd() const { return m_nFd; }
    // A fresh file of this name and suffix in the private temporary folder, held from now on.
    Result Create(const QString& strName, const QString& strSuffix);
    void Take(const QString& strPath, int nFd);
    void Release();

private:
    QString m_strPath;
    int m_nFd = -1;
    int m_nRegistered = -1; // its place in the interruption clean-up
};
