/*
 * Builds the two-page settings dialog. The first page edits the entries that m_parameters loads
 * and saves. The second lists and adds one-year LPR rates through an LprStore made on the same
 * database for each read or write. The constructor loads stored values after building and
 * connecting the widgets, and save gathers them through entries and closes only when the store
 * accepts them. The message template box is held to its limit by keepTemplateWithinLimit and kept
 * free of new Enter breaks by eventFilter.
 */
#include "gui/settings/parametersdialog.h"

#include "core/store/lprstore.h"
#include "core/store/storeerror.h"
#include "gui/services/prompter.h"
#include "gui/widgets/controlnames.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextCursor>
#include <QVBoxLayout>

namespace lend {

namespace {

QLabel *labelFor(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace

ParametersDialog::ParametersDialog(Database &db, const DataFolder &folder, Prompter &prompter,
                                   const Clock &clock, QWidget *parent)
    : QDialog(parent), m_parameters(db, folder), m_prompter(prompter),
      m_business(new QLineEdit(this)), m_displayName(new QLineEdit(this)),
      m_hintDays(new QLineEdit(this)), m_overdue(new QComboBox(this)),
      m_template(new QPlainTextEdit(this)), m_db(db), m_clock(clock)
{
    setWindowTitle(QStringLiteral("系统参数设置"));
    m_business->setObjectName(QStringLiteral("businessNameEdit"));
    m_displayName->setObjectName(QStringLiteral("displayNameEdit"));
    m_hintDays->setObjectName(QStringLiteral("hintDaysEdit"));
    // The pattern allows only digits, up to kHintDaysDigits of them, and also the empty text. Were
    // that limit 3, 365 could be typed, and 1000 or -1 could not.
    m_hintDays->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,%1}").arg(SystemParameters::kHintDaysDigits)),
        m_hintDays));
    m_hintDays->setMaximumWidth(60);
    m_overdue->setObjectName(QStringLiteral("overdueCalcCombo"));
    m_overdue->addItems(SystemParameters::overdueChoices());
    m_template->setObjectName(QStringLiteral("messageTemplateEdit"));
    // Tab moves focus on instead of inserting a tab character, and the filter installed next
    // swallows Enter.
    m_template->setTabChangesFocus(true);
    m_template->installEventFilter(this);

    auto *grid = new QGridLayout;
    grid->addWidget(labelFor(QStringLiteral("公司名称"), m_business, this), 0, 0);
    grid->addWidget(m_business, 0, 1, 1, 2);
    grid->addWidget(labelFor(QStringLiteral("软件显示名称"), m_displayName, this), 1, 0);
    grid->addWidget(m_displayName, 1, 1, 1, 2);
    grid->addWidget(labelFor(QStringLiteral("催款提前提醒天数"), m_hintDays, this), 2, 0);
    auto *days = new QHBoxLayout;
    days->addWidget(m_hintDays);
    days->addWidget(new QLabel(QStringLiteral("天"), this));
    days->addStretch();
    grid->addLayout(days, 2, 1, 1, 2);
    grid->addWidget(labelFor(QStringLiteral("启用延期利息计算"), m_overdue, this), 3, 0);
    grid->addWidget(m_overdue, 3, 1, 1, 2);

    auto *templateLabel = labelFor(QStringLiteral("催款提醒短信格式"), m_template, this);
    auto *placeholders = new QVBoxLayout;
    placeholders->addWidget(templateLabel);
    // Each row gives a button its caption, object name and the placeholder it inserts.
    const struct
    {
        const char *caption;
        const char *name;
        QString placeholder;
    } buttons[] = {
        {"插入顾客名称", "insertCustomerButton", SystemParameters::customerPlaceholder()},
        {"插入约定日期", "insertDueDateButton", SystemParameters::dueDatePlaceholder()},
        {"还贷金额", "insertAmountButton", SystemParameters::amountPlaceholder()},
    };
    for (const auto &b : buttons) {
        auto *button = new QPushButton(QString::fromUtf8(b.caption), this);
        nameButton(button, QLatin1String(b.name));
        button->setAutoDefault(false);
        // The placeholder is copied into the lambda, because the array lives only while the
        // constructor runs.
        const QString placeholder = b.placeholder;
        connect(button, &QPushButton::clicked, this,
                [this, placeholder] { insertPlaceholder(placeholder); });
        placeholders->addWidget(button);
    }
    placeholders->addStretch();
    grid->addLayout(placeholders, 4, 0);
    grid->addWidget(m_template, 4, 1, 1, 2);
    // Column 1 and row 4 take the spare room, so the template box grows with the dialog.
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(4, 1);

    auto *saveButton = new QPushButton(QStringLiteral("保存(&S)"), this);
    auto *cancelButton = new QPushButton(QStringLiteral("取消(&X)"), this);
    nameButton(saveButton, QStringLiteral("saveButton"));
    nameButton(cancelButton, QStringLiteral("cancelButton"));
    // With no default button, Enter saves only through the two returnPressed links below; Enter in
    // the days box does nothing.
    saveButton->setAutoDefault(false);
    cancelButton->setAutoDefault(false);
    connect(saveButton, &QPushButton::clicked, this, &ParametersDialog::save);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in the company or display-name box saves, as the save button does.
    connect(m_business, &QLineEdit::returnPressed, this, &ParametersDialog::save);
    connect(m_displayName, &QLineEdit::returnPressed, this, &ParametersDialog::save);
    // Every change of the template, whether typed, pasted or loaded, is checked against the limit.
    connect(m_template, &QPlainTextEdit::textChanged, this,
            &ParametersDialog::keepTemplateWithinLimit);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(saveButton);
    bottom->addWidget(cancelButton);

    auto *parametersPage = new QWidget(this);
    parametersPage->setLayout(grid);
    auto *pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("parameterPages"));
    pages->setAccessibleName(QStringLiteral("参数页"));
    pages->addTab(parametersPage, QStringLiteral("系统参数"));
    pages->addTab(buildLprPage(), QStringLiteral("一年期LPR"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addLayout(bottom);
    resize(600, 440);

    // Values are loaded after the signals are connected, so the loaded template already passes
    // through keepTemplateWithinLimit.
    const ParameterEntries stored = m_parameters.load();
    m_business->setText(stored.businessName);
    m_displayName->setText(stored.displayName);
    m_hintDays->setText(stored.hintDaysText);
    m_overdue->setCurrentIndex(stored.overdueChoice);
    m_template->setPlainText(stored.messageTemplate);
    m_business->setFocus();
}

QWidget *ParametersDialog::buildLprPage()
{
    auto *page = new QWidget(this);
    // The table starts with zero rows; showLprHistory sizes it to the stored list.
    m_lprTable = new QTableWidget(0, 2, page);
    m_lprTable->setObjectName(QStringLiteral("lprTable"));
    m_lprTable->setAccessibleName(QStringLiteral("一年期LPR"));
    m_lprTable->setHorizontalHeaderLabels({QStringLiteral("生效日期"), QStringLiteral("利率(%)")});
    m_lprTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lprTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lprTable->verticalHeader()->hide();
    m_lprTable->horizontalHeader()->setStretchLastSection(true);

    m_lprDate = new QDateEdit(m_clock.today().toQDate(), page);
    m_lprDate->setObjectName(QStringLiteral("lprDateEdit"));
    m_lprDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_lprDate->setCalendarPopup(true);
    m_lprDate->setMinimumWidth(
        m_lprDate->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-000")) + 40);
    m_lprRate = new QLineEdit(page);
    m_lprRate->setObjectName(QStringLiteral("lprRateEdit"));
    // Up to two integer digits and, after a point, up to four decimals: 3.85 and 12.5 fit, 123
    // does not. Empty text also matches, and addLpr rejects it as not a number.
    m_lprRate->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,2}(\\.\\d{0,4})?")), m_lprRate));
    m_lprRate->setMaximumWidth(90);
    auto *addButton = new QPushButton(QStringLiteral("添加利率"), page);
    nameButton(addButton, QStringLiteral("lprAddButton"));
    addButton->setAutoDefault(false);
    connect(addButton, &QPushButton::clicked, this, &ParametersDialog::addLpr);

    auto *entry = new QHBoxLayout;
    entry->addWidget(labelFor(QStringLiteral("生效日期"), m_lprDate, page));
    entry->addWidget(m_lprDate);
    entry->addWidget(labelFor(QStringLiteral("利率(%)"), m_lprRate, page));
    entry->addWidget(m_lprRate);
    entry->addWidget(addButton);
    entry->addStretch();
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(m_lprTable);
    layout->addLayout(entry);
    showLprHistory();
    return page;
}

void ParametersDialog::showLprHistory()
{
    std::vector<LprEntry> entries;
    try {
        entries = LprStore(m_db, m_clock).list();
    } catch (const StoreError &) {
        m_prompter.warning(QStringLiteral("读取数据库发生错误！"));
    }
    m_lprTable->setRowCount(static_cast<int>(entries.size()));
    for (int row = 0; row < static_cast<int>(entries.size()); ++row) {
        const LprEntry &e = entries[static_cast<std::size_t>(row)];
        m_lprTable->setItem(row, 0, new QTableWidgetItem(e.date.toIso()));
        // Rates show two decimals: 3.1 becomes 3.10, and 3.4567 becomes 3.46.
        m_lprTable->setItem(row, 1, new QTableWidgetItem(QString::number(e.rate, 'f', 2)));
    }
    m_lprTable->scrollToBottom();
}

void ParametersDialog::addLpr()
{
    bool isNumber = false;
    const double rate = m_lprRate->text().toDouble(&isNumber);
    if (!isNumber) {
        m_prompter.warning(QStringLiteral("请输入一年期LPR（%）！"));
        m_lprRate->setFocus();
        return;
    }
    // A value in refusal, from the store or from a caught StoreError, is the text to show; nullopt
    // means the rate was added.
    std::optional<QString> refusal;
    try {
        refusal = LprStore(m_db, m_clock).add(Date::fromQDate(m_lprDate->date()), rate);
    } catch (const StoreError &e) {
        refusal =
            QStringLiteral("存储数据发生错误！") + u'\n' + QStringLiteral("原因：") + e.message();
    }
    // On refusal the typed rate stays in its field for correction.
    if (refusal) {
        m_prompter.warning(*refusal);
        return;
    }
    // After an addition the field is cleared and the list is read again.
    m_lprRate->clear();
    showLprHistory();
}

ParameterEntries ParametersDialog::entries() const
{
    // Copies the widget contents as they stand; only the validators set above have limited them.
    ParameterEntries e;
    e.businessName = m_business->text();
    e.displayName = m_displayName->text();
    e.hintDaysText = m_hintDays->text();
    e.overdueChoice = m_overdue->currentIndex();
    e.messageTemplate = m_template->toPlainText();
    return e;
}

void ParametersDialog::save()
{
    const ServiceOutcome outcome = m_parameters.save(entries());
    if (!outcome.ok) {
        // A refusal keeps the dialog open and shows the message and the reason on two lines.
        m_prompter.warning(outcome.message + u'\n' + QStringLiteral("原因：") + outcome.reason);
        return;
    }
    accept();
}

void ParametersDialog::insertPlaceholder(const QString &placeholder)
{
    // Goes through the clipboard, so the placeholder is pasted at the caret like any paste,
    // replacing a selection. The clipboard's earlier content is lost.
    QApplication::clipboard()->setText(placeholder);
    m_template->paste();
    m_template->setFocus();
}

// The template box takes no more than its limit: what goes past it is cut from what was just
// typed or pasted, before the caret.
void ParametersDialog::keepTemplateWithinLimit()
{
    const qsizetype excess = m_template->toPlainText().size() - SystemParameters::kTemplateLimit;
    if (excess <= 0)
        return;
    QTextCursor cursor = m_template->textCursor();
    const int cut = static_cast<int>(excess);
    // After typing or pasting, the caret ends the new text, so the excess is selected back from
    // the caret. With text 3 over and the caret at 40, the three characters before the caret are
    // removed.
    if (cursor.position() >= cut) {
        cursor.setPosition(cursor.position() - cut, QTextCursor::KeepAnchor);
    } else {
        // A text loaded too long: its end goes.
        cursor.movePosition(QTextCursor::End);
        cursor.setPosition(cursor.position() - cut, QTextCursor::KeepAnchor);
    }
    cursor.removeSelectedText();
    // Setting the cursor back leaves the caret where the cut was made.
    m_template->setTextCursor(cursor);
}

// Enter does not break a line in the template box; line breaks already there stay.
bool ParametersDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_template && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Both the main Return key and the keypad Enter are consumed; returning true stops them
        // reaching the box.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    // Every other event goes on to the dialog's base handling.
    return QDialog::eventFilter(watched, event);
}

} // namespace lend
