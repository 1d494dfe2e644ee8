#pragma once

#include "package/PackageBuilder.h"

// A build's progress where nobody watches it.
class CNoProgress : public IBuildProgress {
public:
    void SetRange(int) override {}
    void StepIt() override {}
    void SetDetailText(const QString&) override {}
    void PumpMessages() override {}
};
