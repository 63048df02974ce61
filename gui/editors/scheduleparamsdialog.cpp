/*
 * Shows the parameters of one plan run: the style fixed by the plan button, a read-only first date
 * recomputed from the current choices, the period, locked when the start asks for it, and the
 * instalment count as a free box kept in step with a list of 1 to kMaxInstalments. chosen returns
 * the start values with period and count read from the controls; Confirm checks confirmRefusal
 * against them and the first date shown. askScheduleParams returns chosen when accepted.
 */
#include "gui/editors/scheduleparamsdialog.h"

#include "core/services/prompts.h"
#include "gui/widgets/controlnames.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace lend {

ScheduleParamsDialog::ScheduleParamsDialog(const ScheduleParams &start, Prompts &prompts,
                                           QWidget *parent)
    : QDialog(parent), m_params(start), m_prompts(prompts)
{
    // The wording in the start values picks the caption and the style and first-date labels.
    const ScheduleDialogTexts texts = scheduleDialogTexts(start.wording);
    setWindowTitle(texts.caption);

    m_style = new QComboBox(this);
    m_style->setObjectName(QStringLiteral("planStyleBox"));
    m_style->addItems(planStyleCaptions());
    m_style->setCurrentIndex(start.style);
    // The style belongs to the plan button that opened the dialog: shown, never chosen.
    m_style->setEnabled(false);

    m_firstDate = new QDateEdit(this);
    m_firstDate->setObjectName(QStringLiteral("planFirstDateEdit"));
    m_firstDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // Read-only because the date is derived from the choices and written only by showFirstDate.
    m_firstDate->setReadOnly(true);

    m_period = new QComboBox(this);
    m_period->setObjectName(QStringLiteral("planPeriodBox"));
    m_period->addItems(rateTypeCaptions());
    // The period combo's indexes are rate type codes, read back with rateTypeFromCode in chosen.
    m_period->setCurrentIndex(rateTypeCode(start.period));
    m_period->setEnabled(!start.periodLocked);

    m_countList = new QComboBox(this);
    nameControl(m_countList, QStringLiteral("planCountList"), QStringLiteral("分期数列表"));
    for (int count = 1; count <= kMaxInstalments; ++count)
        m_countList->addItem(QString::number(count));
    // The list's index is the count minus one: count 12 sits at index 11; a start count not in the
    // list gives index -1, no selection.
    m_countList->setCurrentIndex(selectableCount(start.count) - 1);
    m_count = new QLineEdit(this);
    m_count->setObjectName(QStringLiteral("planCountEdit"));
    m_count->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), m_count));
    m_count->setMaximumWidth(50);
    m_count->setText(m_countList->currentText());

    auto *styleLabel = new QLabel(texts.styleLabel, this);
    styleLabel->setBuddy(m_style);
    auto *firstDateLabel = new QLabel(texts.firstDateLabel, this);
    firstDateLabel->setBuddy(m_firstDate);
    auto *periodLabel = new QLabel(QStringLiteral("还贷周期"), this);
    periodLabel->setBuddy(m_period);
    auto *countLabel = new QLabel(QStringLiteral("分期数"), this);
    countLabel->setBuddy(m_count);

    auto *grid = new QGridLayout;
    grid->addWidget(styleLabel, 0, 0);
    grid->addWidget(m_style, 0, 1, 1, 2);
    grid->addWidget(firstDateLabel, 1, 0);
    grid->addWidget(m_firstDate, 1, 1, 1, 2);
    grid->addWidget(periodLabel, 2, 0);
    grid->addWidget(m_period, 2, 1, 1, 2);
    grid->addWidget(countLabel, 3, 0);
    grid->addWidget(m_count, 3, 1);
    grid->addWidget(m_countList, 3, 2);

    auto *confirm = new QPushButton(QStringLiteral("确认(&E)"), this);
    nameButton(confirm, QStringLiteral("planConfirmButton"));
    confirm->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("取消(&X)"), this);
    nameButton(cancel, QStringLiteral("planCancelButton"));
    connect(confirm, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(confirm);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_period, &QComboBox::currentIndexChanged, this, [this] { showFirstDate(); });
    // Picking from the list copies its number into the box; the blocker silences the box's signals
    // while it is written.
    connect(m_countList, &QComboBox::currentIndexChanged, this, [this] {
        const QSignalBlocker block(m_count);
        m_count->setText(m_countList->currentText());
    });
    connect(m_count, &QLineEdit::textEdited, this,
            [this](const QString &text) { countTyped(text); });
    // Run once after the controls hold the start values; afterwards only a period change
    // recomputes the date.
    showFirstDate();
}

void ScheduleParamsDialog::showFirstDate()
{
    m_firstDate->setDate(chosen().firstDate().toQDate());
}

// A typed number selects its item; a blank field or a number outside the list clears the
// selection.
void ScheduleParamsDialog::countTyped(const QString &text)
{
    // Blocked because the list's handler would write its text back into the box: typing 0 selects
    // nothing, and the box would be cleared under the cursor.
    const QSignalBlocker block(m_countList);
    m_countList->setCurrentIndex(selectableCount(text.toInt()) - 1);
}

ScheduleParams ScheduleParamsDialog::chosen() const
{
    ScheduleParams params = m_params;
    params.period = rateTypeFromCode(m_period->currentIndex());
    // With no selection the index -1 gives a count of 0; a typed 12 gives 12.
    params.count = m_countList->currentIndex() + 1;
    return params;
}

void ScheduleParamsDialog::accept()
{
    const ScheduleParams params = chosen();
    // The date checked is the one on screen, computed by showFirstDate from the period and the
    // start values.
    if (const auto refusal = confirmRefusal(params, Date::fromQDate(m_firstDate->date()))) {
        m_prompts.warning(*refusal);
        return;
    }
    QDialog::accept();
}

std::optional<ScheduleParams> askScheduleParams(const ScheduleParams &start, Prompts &prompts,
                                                QWidget *parent)
{
    ScheduleParamsDialog dialog(start, prompts, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosen();
}

} // namespace lend
