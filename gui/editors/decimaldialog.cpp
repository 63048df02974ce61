/*
 * A small modal dialog that asks for one amount. The prompt is used both as a multi-line label and
 * as a one-line caption, and the amount box is pre-filled and pre-selected. askDecimal runs it and
 * hands back the box's value only when accepted.
 */
#include "gui/editors/decimaldialog.h"

#include "core/common/money.h"
#include "gui/widgets/controlnames.h"
#include "gui/widgets/numberedit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lend {

DecimalDialog::DecimalDialog(const QString &prompt, double value, QWidget *parent) : QDialog(parent)
{
    // A prompt may run over several lines ("\r"); the caption shows it on one.
    QString lines = prompt;
    // Each "\r" becomes a line break in the label. A "\r\n" pair becomes two breaks, so
    // "Amount\r\nin yuan" shows a blank line in the label, while the caption turns both breaks
    // into spaces and simplified() collapses them to "Amount in yuan".
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    setWindowTitle(QString(lines).replace(QLatin1Char('\n'), QLatin1Char(' ')).simplified());

    m_value = newNumberEdit(kAmountMask, this);
    m_value->setObjectName(QStringLiteral("decimalEdit"));
    m_value->setText(formatAmount(value));
    // The whole value is selected, so typing replaces it instead of appending to it.
    m_value->selectAll();
    auto *label = new QLabel(lines, this);
    label->setObjectName(QStringLiteral("decimalPromptLabel"));
    label->setBuddy(m_value);

    auto *confirm = new QPushButton(QStringLiteral("确认"), this);
    nameButton(confirm, QStringLiteral("decimalConfirmButton"));
    confirm->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    nameButton(cancel, QStringLiteral("decimalCancelButton"));
    // Only confirm is a default button, so Enter accepts the dialog.
    cancel->setAutoDefault(false);
    connect(confirm, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(confirm);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_value);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_value->setFocus();
}

double DecimalDialog::value() const
{
    return numberOf(m_value);
}

std::optional<double> askDecimal(const QString &prompt, double value, QWidget *parent)
{
    DecimalDialog dialog(prompt, value, parent);
    // The dialog is on the stack, so value() is read before it goes out of scope.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.value();
}

} // namespace lend
