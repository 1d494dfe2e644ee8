#pragma once

#include <QString>

#include <utility>

// The outcome of an operation that can fail: success, or the text that explains the failure.
struct Result {
    bool bOk = true;
    QString strError;

    static Result Ok() { return {}; }
    static Result Fail(const QString& strText) { return {false, strText}; }
    explicit operator bool() const { return bOk; }
};

// A Result that also carries the value a successful operation produced; on failure `value` is
// left default-constructed. Plain() drops the value for callers that only pass the outcome on.
template <typename T> struct ResultOf {
    T value{};
    bool bOk = true;
    QString strError;

    static ResultOf Ok(T val) { return {std::move(val), true, {}}; }
    static ResultOf Fail(const QString& strText) { return {T{}, false, strText}; }
    explicit operator bool() const { return bOk; }
    Result Plain() const { return {bOk, strError}; }
};
