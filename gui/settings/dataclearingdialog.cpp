/*
 * Builds the rebuild dialog and runs its one command. The two check boxes feed a ClearingChoice.
 * rebuild refuses an empty choice and asks once more. It then copies the database to a timestamped
 * backup on a worker thread with its own connection. Only after that copy succeeds does it clear
 * the tables through the shared connection. m_cleared records that success for the caller to read
 * after the dialog closes.
 */
#include "gui/settings/dataclearingdialog.h"

#include "core/services/clearingservice.h"
#include "gui/services/prompter.h"
#include "gui/settings/backgroundwork.h"
#include "gui/widgets/controlnames.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lend {

DataClearingDialog::DataClearingDialog(Database &db, const DataFolder &folder, QString key,
                                       Prompter &prompter, const Clock &clock, QWidget *parent)
    : QDialog(parent), m_db(db), m_folder(folder), m_key(std::move(key)), m_prompter(prompter),
      m_clock(clock), m_business(new QCheckBox(QStringLiteral("清除业务数据"), this)),
      m_basic(new QCheckBox(QStringLiteral("清除基本信息(顾客/拆借热)"), this))
{
    setWindowTitle(QStringLiteral("系统重建"));

    auto *warningBox = new QGroupBox(QStringLiteral("警告！！！"), this);
    auto *warning = new QPlainTextEdit(warningBox);
    warning->setObjectName(QStringLiteral("warningText"));
    warning->setAccessibleName(QStringLiteral("警告！！！"));
    warning->setReadOnly(true);
    warning->setPlainText(QStringLiteral("    系统重建将会将系统中所有信息清除，本功能仅用\n"
                                         "于对期初测试、熟悉系统所产生的测试数据的清除。\n"
                                         "    在执行本功能之前，建议首先在服务端备份数据库\n"
                                         "。若由于没有备份数据而造成损失，开发商概不负责。"));
    // Five line heights plus a margin leave room for the four lines of warning.
    warning->setFixedHeight(warning->fontMetrics().lineSpacing() * 5 + 12);
    // The width is measured on the first line so that line is not wrapped, with 40 pixels of room
    // beyond the bare text.
    warning->setMinimumWidth(warning->fontMetrics().horizontalAdvance(QStringLiteral(
                                 "    系统重建将会将系统中所有信息清除，本功能仅用")) +
                             40);
    auto *warningLayout = new QVBoxLayout(warningBox);
    warningLayout->addWidget(warning);

    nameButton(m_business, QStringLiteral("clearBusinessCheck"));
    nameButton(m_basic, QStringLiteral("clearBasicCheck"));
    // clicked fires only on a user's click, not on setChecked. So showChoice can set both boxes
    // from the choice without re-entering these handlers, and whatever the choice made of the
    // click is what the boxes then show.
    connect(m_business, &QCheckBox::clicked, this, [this](bool on) {
        m_choice.setBusiness(on);
        showChoice();
    });
    connect(m_basic, &QCheckBox::clicked, this, [this](bool on) {
        m_choice.setBasic(on);
        showChoice();
    });

    auto *rebuildButton = new QPushButton(QStringLiteral("系统重建"), this);
    auto *cancelButton = new QPushButton(QStringLiteral("取消(&X)"), this);
    nameButton(rebuildButton, QStringLiteral("rebuildButton"));
    nameButton(cancelButton, QStringLiteral("cancelButton"));
    // Neither button is an auto default, so Enter alone does not start a rebuild.
    rebuildButton->setAutoDefault(false);
    cancelButton->setAutoDefault(false);
    connect(rebuildButton, &QPushButton::clicked, this, &DataClearingDialog::rebuild);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(rebuildButton);
    buttons->addWidget(cancelButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(warningBox);
    layout->addWidget(m_business);
    layout->addWidget(m_basic);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void DataClearingDialog::showChoice()
{
    m_business->setChecked(m_choice.business);
    m_basic->setChecked(m_choice.basic);
}

void DataClearingDialog::rebuild()
{
    if (!m_choice.any()) {
        m_prompter.warning(ClearingService::noChoiceMessage());
        return;
    }
    if (!m_prompter.question(ClearingService::question()))
        return;
    // The backup name is taken from the clock once, so the same path goes to the copy and then to
    // clear.
    const QString backupPath = ClearingService::backupPathFor(m_folder, m_clock.now());
    // Folder and key are copied so the worker lambda captures values, not members of the dialog.
    const DataFolder folder = m_folder;
    const QString key = m_key;
    const ServiceOutcome saved =
        runInBackground(this, QStringLiteral("正在备份数据库…"),
                        [folder, key, backupPath](const BackupService::Progress &progress) {
        Database db = folder.openExisting(key);
        return ClearingService::backUp(folder, db, key, backupPath, progress);
        });
    // A failed copy stops everything before a table is touched. The service's own message wins;
    // otherwise one is made from the reason.
    if (!saved.ok) {
        m_prompter.warning(saved.message.isEmpty()
                               ? ClearingService::backUpFailureMessage(saved.reason)
                               : saved.message);
        return;
    }
    // Clearing runs on the interface thread through the shared connection, and only the basic flag
    // is handed over.
    const ServiceOutcome outcome = ClearingService::clear(m_db, m_choice.basic, backupPath);
    if (!outcome.ok) {
        m_prompter.warning(outcome.message);
        return;
    }
    m_cleared = true;
    m_prompter.information(outcome.message);
    accept();
}

} // namespace lend
