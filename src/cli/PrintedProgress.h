#pragma once

#include "authoring/project/SoundProgress.h"
#include "package/PackageBuilder.h"

#include <QTextStream>

// Progress of a long operation on the command line: each detail text on standard output, one
// line each; there is no bar to move and no window to keep alive.
class CPrintedProgress : public IBuildProgress, public ISoundProgress {
public:
    explicit CPrintedProgress(QTextStream& out) : m_out(out) {}
    void SetHeading(const QString&) override {}
    void SetRange(int) override {}
    void StepIt() override {}
    void SetDetailText(const QString& strText) override {
        m_out << strText << '\n';
        m_out.flush();
    }
    void PumpMessages() override {}

private:
    QTextStream& m_out;
};
