/*
 * A modal dialog for one line of a loan or financing agreement. It shows the line's fixed facts
 * read-only, takes a repayment date, and recomputes the interest for that date. It then lets the
 * amount be typed or filled from the interest or the remaining principal. Every date change runs
 * computeInterest, which fills the interest box and the tier hint from lineDialogInterest. accept
 * keeps the dialog open while lineDialogConfirmRefusal objects to the chosen values.
 * askAgreementLine returns answer() only after an accepted exec.
 */
#include "gui/editors/agreementlinedialog.h"

#include "core/common/money.h"
#include "core/services/prompts.h"
#include "gui/widgets/controlnames.h"
#include "gui/widgets/numberedit.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace lend {

// The warning text pasteInterest shows when the clipboard does not hold a number.
QString pastedNotNumberMessage()
{
    return QStringLiteral("您粘贴的数据不是数值！");
}

namespace {

// The buddy lets a mnemonic in the caption move the focus to `input`.
QLabel *labelFor(const QString &text, QWidget *input, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(input);
    return label;
}

// With auto-default off, Enter in the dialog reaches only the confirm button, never one of these
// helper buttons.
QPushButton *button(const QString &caption, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    nameButton(b, name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

AgreementLineDialog::AgreementLineDialog(const LineDialogInput &input, Prompts &prompts,
                                         QWidget *parent)
    : QDialog(parent), m_input(input), m_prompts(prompts)
{
    setWindowTitle(QStringLiteral("新增/修改贷款/融资约定"));

    // The first four widgets only display m_input. rateTypeCode is used as an index into
    // rateTypeCaptions, so codes and captions must keep the same order.
    auto *rateType = new QComboBox(this);
    rateType->setObjectName(QStringLiteral("lineRateTypeBox"));
    rateType->addItems(rateTypeCaptions());
    rateType->setCurrentIndex(rateTypeCode(input.rateType));
    rateType->setEnabled(false);
    auto *previous = new QDateEdit(input.previousDate.date().toQDate(), this);
    previous->setObjectName(QStringLiteral("linePreviousDateEdit"));
    previous->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    previous->setEnabled(false);
    // The rate is shown with five decimals, beside a "%" label.
    auto *rate = new QLineEdit(formatFixed(input.rate, 5), this);
    rate->setObjectName(QStringLiteral("lineRateEdit"));
    rate->setEnabled(false);
    // The principal box is read-only rather than disabled, so it can still take focus and its text
    // can be selected and copied.
    auto *principal = new QLineEdit(formatAmount(input.principal), this);
    principal->setObjectName(QStringLiteral("linePrincipalEdit"));
    principal->setReadOnly(true);

    // m_date is set before its dateChanged connection exists, so this initial date computes
    // nothing; the computeInterest call at the end of the constructor does that.
    m_date = new QDateEdit(input.proposedDate.date().toQDate(), this);
    m_date->setObjectName(QStringLiteral("lineDateEdit"));
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_date->setCalendarPopup(true);
    auto *sameDate = button(QStringLiteral("="), QStringLiteral("lineSameDateButton"), this);
    sameDate->setAccessibleName(QStringLiteral("归还日期=上期日期"));
    sameDate->setToolTip(
        QStringLiteral("归还日期=上期日期，一般用于提前计算利息后，定位提前付息日期"));

    m_interest = new QLineEdit(this);
    m_interest->setObjectName(QStringLiteral("lineInterestEdit"));
    // Typing is limited to digits and points; signs, commas and spaces are refused.
    m_interest->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), m_interest));
    m_interest->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *copy = button(QStringLiteral("复制"), QStringLiteral("lineCopyButton"), this);
    copy->setToolTip(QStringLiteral("复制利息金额，一般用于记忆提前付息金额"));
    auto *paste = button(QStringLiteral("粘贴"), QStringLiteral("linePasteButton"), this);
    paste->setToolTip(QStringLiteral("粘贴数值到利息编辑框"));

    m_amount = newNumberEdit(kAmountMask, this);
    m_amount->setObjectName(QStringLiteral("lineAmountEdit"));
    m_tierHint = new QLabel(this);
    m_tierHint->setObjectName(QStringLiteral("lineTierHintLabel"));
    m_tierHint->setStyleSheet(QStringLiteral("color: blue"));
    auto *onlyInterest =
        button(QStringLiteral("仅利息"), QStringLiteral("lineInterestOnlyButton"), this);
    auto *repayAll = button(QStringLiteral("全部归还"), QStringLiteral("lineRepayAllButton"), this);

    // A five-column grid: label and input pairs in columns 0 to 3, the "%" sign in column 4, and
    // the tier hint spanning the whole of row 5.
    auto *grid = new QGridLayout;
    grid->addWidget(labelFor(QStringLiteral("利率类别"), rateType, this), 0, 0);
    grid->addWidget(rateType, 0, 1);
    grid->addWidget(labelFor(QStringLiteral("利率"), rate, this), 0, 2);
    grid->addWidget(rate, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("%"), this), 0, 4);
    grid->addWidget(labelFor(QStringLiteral("上期日期"), previous, this), 1, 0);
    grid->addWidget(previous, 1, 1);
    grid->addWidget(labelFor(QStringLiteral("剩余本金"), principal, this), 1, 2);
    grid->addWidget(principal, 1, 3);
    grid->addWidget(labelFor(QStringLiteral("归还日期"), m_date, this), 2, 0);
    grid->addWidget(m_date, 2, 1);
    grid->addWidget(sameDate, 2, 2);
    grid->addWidget(labelFor(QStringLiteral("产生利息"), m_interest, this), 3, 0);
    grid->addWidget(m_interest, 3, 1);
    grid->addWidget(copy, 3, 2);
    grid->addWidget(paste, 3, 3);
    grid->addWidget(labelFor(QStringLiteral("归还金额"), m_amount, this), 4, 0);
    grid->addWidget(m_amount, 4, 1);
    grid->addWidget(onlyInterest, 4, 2);
    grid->addWidget(repayAll, 4, 3);
    grid->addWidget(m_tierHint, 5, 0, 1, 5);

    auto *confirm = new QPushButton(QStringLiteral("确认(&E)"), this);
    nameButton(confirm, QStringLiteral("lineConfirmButton"));
    confirm->setDefault(true);
    auto *cancel = button(QStringLiteral("取消(&X)"), QStringLiteral("lineCancelButton"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(confirm);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    // A fixed-size layout sizes the dialog to its size hint and stops the user resizing it; the
    // dialog resizes itself when, say, the hint text grows.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Each date change recomputes the interest and hint, overwriting any interest typed or pasted
    // before.
    connect(m_date, &QDateEdit::dateChanged, this, [this] { computeInterest(); });
    // "=": the date goes back to the previous date; the interest stays as it was.
    connect(sameDate, &QPushButton::clicked, this, [this] {
        // Without the blocker, setDate would emit dateChanged and computeInterest would overwrite
        // the interest.
        const QSignalBlocker block(m_date);
        m_date->setDate(m_input.previousDate.date().toQDate());
    });
    connect(copy, &QPushButton::clicked, this, [this] {
        // Selecting the text shows the user what went onto the clipboard.
        m_interest->selectAll();
        QApplication::clipboard()->setText(m_interest->text());
    });
    connect(paste, &QPushButton::clicked, this, [this] { pasteInterest(); });
    // Both buttons read the interest box as it currently stands, so a typed or pasted interest is
    // used, not only the computed one.
    connect(onlyInterest, &QPushButton::clicked, this,
            [this] { m_amount->setText(formatAmount(onlyInterestAmount(numberOf(m_interest)))); });
    connect(repayAll, &QPushButton::clicked, this, [this] {
        m_amount->setText(formatAmount(repayAllAmount(m_input.principal, numberOf(m_interest))));
    });
    // accept is virtual, so this connection runs the override below with its refusal check; the
    // default button's Enter key takes the same path.
    connect(confirm, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Fills the interest and hint for the proposed date once all widgets exist.
    computeInterest();
    m_date->setFocus();
}

// Computes the interest from the whole input and the chosen date as a DateTime. It writes the
// formatted amount to the interest box and the hint text, possibly empty, to the label.
void AgreementLineDialog::computeInterest()
{
    const LineInterest interest =
        lineDialogInterest(m_input, DateTime(Date::fromQDate(m_date->date())));
    m_interest->setText(formatAmount(interest.interest));
    m_tierHint->setText(interest.hint);
}

void AgreementLineDialog::pasteInterest()
{
    const QString pasted = QApplication::clipboard()->text();
    // On a non-number the previous interest is not kept: the box is reset to "0" after the
    // warning.
    if (!numberFromText(pasted)) {
        m_prompts.warning(pastedNotNumberMessage());
        m_interest->setText(QStringLiteral("0"));
        return;
    }
    // Trimmed, so clipboard text such as " 12.50\n" lands as "12.50".
    m_interest->setText(pasted.trimmed());
}

// Reads the boxes each time it is called, so it reflects any edit made after the last
// computeInterest.
LineDialogResult AgreementLineDialog::answer() const
{
    return {DateTime(Date::fromQDate(m_date->date())), numberOf(m_interest), numberOf(m_amount)};
}

// A refusal shows its message and leaves the dialog open with all values as they were; only an
// empty refusal closes it as accepted.
void AgreementLineDialog::accept()
{
    const LineDialogResult chosen = answer();
    if (const auto refusal =
            lineDialogConfirmRefusal(m_input.principal, chosen.interest, chosen.amount)) {
        m_prompts.warning(*refusal);
        return;
    }
    QDialog::accept();
}

std::optional<LineDialogResult> askAgreementLine(const LineDialogInput &input, Prompts &prompts,
                                                 QWidget *parent)
{
    // The dialog lives on the stack, so answer() must be read here, after exec returns and before
    // the dialog is destroyed.
    AgreementLineDialog dialog(input, prompts, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.answer();
}

} // namespace lend
