#pragma once

#include <QString>
#include <cstdint>

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case, 38 characters; "" when none can be made.
QString MakeGuidText();
// "1023 Byte", "1.50 KB", "3.00 MB".
QString FormatSizeText(std::uint64_t nBytes);
// "00:05", "01:35", "01:00:05".
QString FormatTimeText(std::uint64_t nSeconds);
