#pragma once

#include <QString>

// Where a long sound operation shows its progress: the progress window's heading, bar and detail
// line, and the message pump.
class ISoundProgress {
public:
    virtual ~ISoundProgress() = default;
    virtual void SetHeading(const QString& strText) = 0;
    virtual void SetRange(int nMax) = 0; // 0 hides the bar
    virtual void StepIt() = 0;
    virtual void SetDetailText(const QString& strText) = 0;
    virtual void PumpMessages() = 0;
};
