#pragma once

#include <QString>

// The outcome of an operation that can fail: success, or the text that explains the failure.
struct Result {
    bool bOk = true;
    QString strError;

    static Result Ok() { return {}; }
    static Result Fail(const QString& strText) { return {false, strText}; }
    explicit operator bool() const { return bOk; }
};
