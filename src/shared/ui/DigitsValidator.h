#pragma once

#include <QValidator>

// Accepts up to nMax digits 0 to 9 and nothing else (an empty text too): what a regular expression
// "[0-9]{0,nMax}" accepts, without compiling one for every edit of a window.
class CDigitsValidator : public QValidator {
public:
    explicit CDigitsValidator(int nMax, QObject* pParent = nullptr);

    State validate(QString& strInput, int& nPos) const override;

private:
    int m_nMax;
};
