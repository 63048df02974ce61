// Number-like texts: the text of masked number boxes before conversion, zero padding of codes
// and dates, and the checks of signed digit strings and mainland mobile numbers.
#pragma once

#include <QString>

namespace lend {

// A masked box shows blanks where nothing was typed ("   .    " for an empty rate). Removes
// every blank and completes a bare or trailing point so the text converts to a number; signs
// and other characters are left for the caller's conversion to reject.
QString normalizeNumberText(const QString &text);

// Prepends zeros up to `width` characters; a text as long as the width or longer is unchanged.
QString padZeros(const QString &text, int width);

// True when the text is an optional leading '+' or '-' followed by ASCII digits only; a lone
// sign counts as true, an empty text as false.
bool isSignedDigits(const QString &text);

// Eleven digits from 13000000000 to 18999999999 after trimming blanks at both ends.
bool isMobileNumber(const QString &text);

} // namespace lend
