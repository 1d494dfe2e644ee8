/*
 * Judges an edit's whole text on each change, answering Acceptable or Invalid, never Intermediate.
 */
#include "shared/ui/DigitsValidator.h"

#include <algorithm>

CDigitsValidator::CDigitsValidator(int nMax, QObject* pParent)
    : QValidator(pParent), m_nMax(nMax) {}

QValidator::State CDigitsValidator::validate(QString& strInput, int& /*nPos*/) const {
    // QChar::isDigit would also accept digits of other scripts.
    const bool bDigits = std::all_of(strInput.cbegin(), strInput.cend(),
                                     [](QChar c) { return c >= u'0' && c <= u'9'; });
    return bDigits && strInput.size() <= m_nMax ? Acceptable : Invalid;
}
