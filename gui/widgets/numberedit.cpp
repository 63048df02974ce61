/*
 * Builds the digit-only number boxes and reads their text back as doubles: the validator keeps
 * typed text within the mask, and numberFromText turns a blank text into 0 and an unparsable or
 * non-finite text into nothing.
 */
#include "gui/widgets/numberedit.h"

#include "core/common/numbertext.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include <cmath>

namespace lend {

QLineEdit *newNumberEdit(int integerDigits, int decimals, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    // With 9 integer digits and 2 decimals the pattern becomes \d{0,9}(\.\d{0,2})?, and every part
    // may be empty, so an empty box is acceptable.
    QString pattern = QStringLiteral("\\d{0,%1}").arg(integerDigits);
    if (decimals > 0)
        pattern += QStringLiteral("(\\.\\d{0,%1})?").arg(decimals);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return edit;
}

std::optional<double> numberFromText(const QString &text)
{
    const QString normal = normalizeNumberText(text);
    if (normal.isEmpty())
        return 0.0;
    bool ok = false;
    const double value = normal.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double numberOf(const QLineEdit *edit)
{
    return numberFromText(edit->text()).value_or(0.0);
}

} // namespace lend
