/*
 * Builds the confirmation dialog for one agreement line: read-only figures from the line and the
 * due total, an amount box prefilled with the due total, and two disabled radio buttons that only
 * show the repayment mode. Each edit of the amount goes to repaymentAmountChanged, which may warn
 * and replace the amount and picks the mode shown; Confirm first checks repaymentConfirmRefusal.
 * askRepayment runs the dialog modally and returns the amount with the checked mode, or nothing
 * when it is not accepted.
 */
#include "gui/editors/repaymentdialog.h"

#include "core/common/money.h"
#include "gui/widgets/controlnames.h"
#include "gui/widgets/numberedit.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lend {

RepaymentDialog::RepaymentDialog(const AgreementLine &line, double dueTotal, Prompts &prompts,
                                 QWidget *parent)
    : QDialog(parent), m_dueTotal(dueTotal), m_prompts(prompts)
{
    setWindowTitle(QStringLiteral("贷款归还确认"));

    auto *figures = new QFormLayout;
    // Appends a right-aligned label with the formatted value under a fixed object name and returns
    // it so the caller can style it.
    const auto addFigure = [&](const QString &caption, double value, const QString &name) {
        auto *shown = new QLabel(formatAmount(value), this);
        shown->setObjectName(name);
        shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        figures->addRow(caption, shown);
        return shown;
    };
    addFigure(QStringLiteral("剩余应归还本金："), line.principalBefore,
              QStringLiteral("repayPrincipalLeftLabel"));
    addFigure(QStringLiteral("本期应归还本金："), line.principalDue,
              QStringLiteral("repayPrincipalDueLabel"));
    addFigure(QStringLiteral("本期应归还利息："), line.interestDue,
              QStringLiteral("repayInterestDueLabel"));
    addFigure(QStringLiteral("本次应归还延期利息："), line.lateInterest,
              QStringLiteral("repayLateInterestLabel"));
    addFigure(QStringLiteral("本期已经归还金额："), line.amountRepaid,
              QStringLiteral("repayAlreadyRepaidLabel"))
        ->setStyleSheet(QStringLiteral("color: red"));
    addFigure(QStringLiteral("本次应归还金额合计（本金+利息）："), dueTotal,
              QStringLiteral("repayDueTotalLabel"));

    // Prefilled with the due total, so confirming without an edit repays the line in full.
    m_amount = newNumberEdit(kLoanAmountMask, this);
    m_amount->setObjectName(QStringLiteral("repayAmountEdit"));
    m_amount->setText(formatAmount(dueTotal));
    auto *amountLabel = new QLabel(QStringLiteral("本次实际归还金额："), this);
    amountLabel->setBuddy(m_amount);
    figures->addRow(amountLabel, m_amount);

    // The amount decides the mode; the two choices only show it.
    auto *modes = new QGroupBox(QStringLiteral("归还模式"), this);
    m_inFull = new QRadioButton(QStringLiteral("归还本笔"), modes);
    nameButton(m_inFull, QStringLiteral("repayInFullButton"));
    m_part = new QRadioButton(QStringLiteral("部分归还"), modes);
    nameButton(m_part, QStringLiteral("repayPartButton"));
    // Checked at start to match the prefilled due total.
    m_inFull->setChecked(true);
    m_inFull->setEnabled(false);
    m_part->setEnabled(false);
    auto *modeRow = new QHBoxLayout(modes);
    modeRow->addWidget(m_inFull);
    modeRow->addWidget(m_part);

    auto *confirm = new QPushButton(QStringLiteral("确认(&E)"), this);
    nameButton(confirm, QStringLiteral("repayConfirmButton"));
    confirm->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("取消(&X)"), this);
    nameButton(cancel, QStringLiteral("repayCancelButton"));
    // Not auto-default, so Enter goes to the default Confirm button.
    cancel->setAutoDefault(false);
    connect(confirm, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(confirm);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(figures);
    layout->addWidget(modes);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Connected after the prefill, so writing the due total does not run the amount checks.
    connect(m_amount, &QLineEdit::textChanged, this, [this] { amountChanged(); });
    m_amount->selectAll();
    m_amount->setFocus();
}

void RepaymentDialog::amountChanged()
{
    // Set around the setText below so its textChanged does not re-enter this handler; the state's
    // mode is applied whether or not a message came.
    if (m_resetting)
        return;
    const RepaymentAmountState state = repaymentAmountChanged(numberOf(m_amount), m_dueTotal);
    if (state.message) {
        m_prompts.warning(*state.message);
        m_resetting = true;
        m_amount->setText(formatAmount(state.amount));
        m_resetting = false;
    }
    (state.mode == RepayInFull ? m_inFull : m_part)->setChecked(true);
}

RepaymentAnswer RepaymentDialog::answer() const
{
    // The mode is the radio button amountChanged last checked.
    return {numberOf(m_amount), m_part->isChecked() ? RepayPart : RepayInFull};
}

void RepaymentDialog::accept()
{
    // A refusal is shown and the dialog stays open for another amount.
    if (const auto refusal = repaymentConfirmRefusal(numberOf(m_amount), m_dueTotal)) {
        m_prompts.warning(*refusal);
        return;
    }
    QDialog::accept();
}

std::optional<RepaymentAnswer> askRepayment(const AgreementLine &line, double dueTotal,
                                            Prompts &prompts, QWidget *parent)
{
    RepaymentDialog dialog(line, dueTotal, prompts, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.answer();
}

} // namespace lend
