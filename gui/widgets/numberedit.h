// Number boxes of the editors and dialogs: a line edit that takes only digits with at most
// `integerDigits` before and `decimals` after the point, as the masked boxes of the ledger
// ("999999999.99" for amounts, "999.99999" for rates) do, so signs, exponents and words such
// as "nan" or "inf" cannot be typed. The text reads back through the common conversion: a
// blank box is 0.
#pragma once

#include "core/ledger/amountinput.h"

#include <QString>

#include <optional>

class QLineEdit;
class QWidget;

namespace lend {

QLineEdit *newNumberEdit(int integerDigits, int decimals, QWidget *parent = nullptr);
inline QLineEdit *newNumberEdit(NumberMask mask, QWidget *parent = nullptr)
{
    return newNumberEdit(mask.integerDigits, mask.decimals, parent);
}

// The value of a number text: blanks dropped, a bare point completed, a blank text 0; nothing
// when the text is not a finite number.
std::optional<double> numberFromText(const QString &text);
// A number box's value; a text that is not a number reads as 0.
double numberOf(const QLineEdit *edit);

} // namespace lend
