/*
 * Shows the bulk collection-message window around a MessageSendRun that does the sending; the
 * window mostly shows the run's state and passes button presses to it. The constructor gives the
 * run the account read from the account file under the program path, the message template and the
 * recipients, lays out the account panel on the left and the recipients and preview on the right,
 * then connects the run's signals to the view updates. The first showing fills the count, previews
 * the first recipient and asks for the balance; configureAccount edits, stores and re-queries the
 * account; destroying the window stops the run.
 */
#include "gui/collection/messagesendwindow.h"

#include "core/common/appsettings.h"
#include "core/common/fileerror.h"
#include "core/services/collectionmessage.h"
#include "core/services/smsaccount.h"
#include "core/store/runtimevalues.h"
#include "gui/collection/messageaccountdialog.h"
#include "gui/services/prompter.h"
#include "gui/widgets/controlnames.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lend {

namespace {

// The account panel is display only; changes go through configureAccount.
QLineEdit *readOnlyBox(const QString &name)
{
    auto *box = new QLineEdit;
    box->setObjectName(name);
    box->setReadOnly(true);
    return box;
}

QPushButton *button(const QString &caption, const QString &name)
{
    auto *b = new QPushButton(caption);
    nameButton(b, name);
    return b;
}

// A label read aloud for the control below it.
QLabel *titleFor(const QString &text, QWidget *control)
{
    auto *label = new QLabel(text);
    label->setBuddy(control);
    return label;
}

} // namespace

// m_run is given *m_client, which works because m_client is declared before m_run and so is
// created first; both have the window as parent and are freed with it.
MessageSendWindow::MessageSendWindow(const WindowServices &services, const QStringList &targets,
                                     const QString &gatewayAddress, int timeoutMs, QWidget *parent)
    : QDialog(parent), m_services(services), m_client(new GatewayClient(timeoutMs, this)),
      m_run(new MessageSendRun(*m_client, gatewayAddress, this))
{
    setWindowTitle(QStringLiteral("催款短信群发"));
    const QString &programPath = services.values.programPath;
    // The panel shows this account only once showAccount runs near the end of the constructor.
    m_run->setAccount(SmsAccountFile::read(SmsAccountFile::path(programPath)));
    m_run->setTemplate(CollectionMessage::loadTemplate(programPath));
    m_run->setTargets(targets);

    // The account panel.
    m_enterpriseId = readOnlyBox(QStringLiteral("messageEnterpriseEdit"));
    m_userName = readOnlyBox(QStringLiteral("messageUserEdit"));
    m_password = readOnlyBox(QStringLiteral("messagePasswordEdit"));
    m_password->setEchoMode(QLineEdit::Password);
    auto *account = new QGroupBox(QStringLiteral("帐户信息"));
    auto *accountForm = new QFormLayout(account);
    accountForm->addRow(QStringLiteral("企业ID"), m_enterpriseId);
    accountForm->addRow(QStringLiteral("用户名称"), m_userName);
    accountForm->addRow(QStringLiteral("登陆密码"), m_password);
    QPushButton *configure =
        button(QStringLiteral("配置我的帐户信息"), QStringLiteral("messageAccountButton"));
    // A row with a single widget spans both columns of the form.
    accountForm->addRow(configure);

    m_balance = new QLabel;
    m_balance->setObjectName(QStringLiteral("messageBalanceLabel"));
    auto *balanceRow = new QHBoxLayout;
    balanceRow->addWidget(new QLabel(QStringLiteral("您的帐户余额：")));
    balanceRow->addWidget(m_balance);
    balanceRow->addWidget(new QLabel(QStringLiteral("条")));
    balanceRow->addStretch(1);
    QPushButton *refresh =
        button(QStringLiteral("余额刷新"), QStringLiteral("messageBalanceButton"));
    m_count = new QLabel;
    m_count->setObjectName(QStringLiteral("messageCountLabel"));
    auto *countRow = new QHBoxLayout;
    countRow->addWidget(new QLabel(QStringLiteral("当前待发送：")));
    countRow->addWidget(m_count);
    countRow->addWidget(new QLabel(QStringLiteral("条")));
    countRow->addStretch(1);
    auto *note = new QLabel(CollectionMessage::billingNote());
    note->setWordWrap(true);

    auto *left = new QVBoxLayout;
    left->addWidget(account);
    left->addLayout(balanceRow);
    left->addWidget(refresh);
    left->addWidget(new QLabel(QStringLiteral("没有短信帐户？？？")));
    auto *buy = new QLabel(QStringLiteral("请立即联系软件供应商购买短信包并开通短信帐户。"));
    buy->setWordWrap(true);
    left->addWidget(buy);
    left->addLayout(countRow);
    left->addWidget(note);
    left->addStretch(1);

    // The recipients and the message.
    m_targets = new QListWidget;
    m_targets->setObjectName(QStringLiteral("messageTargetList"));
    m_preview = new QPlainTextEdit;
    m_preview->setObjectName(QStringLiteral("messagePreviewEdit"));
    m_length = new QLabel;
    m_length->setObjectName(QStringLiteral("messageLengthLabel"));
    m_send = button(QStringLiteral("发送"), QStringLiteral("messageSendButton"));
    QPushButton *interrupt =
        button(QStringLiteral("中断发送"), QStringLiteral("messageStopButton"));
    QPushButton *close = button(QStringLiteral("关闭窗口"), QStringLiteral("messageCloseButton"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_send);
    buttons->addWidget(interrupt);
    buttons->addWidget(close);
    auto *right = new QVBoxLayout;
    right->addWidget(titleFor(QStringLiteral("发送目标列举"), m_targets));
    // The stretch factors 2 and 1 give the recipient list twice the extra height the preview gets.
    right->addWidget(m_targets, 2);
    right->addWidget(titleFor(QStringLiteral("发送内容预览"), m_preview));
    right->addWidget(m_preview, 1);
    right->addWidget(m_length);
    right->addLayout(buttons);

    m_status = new QLabel(QStringLiteral("就绪..."));
    m_status->setObjectName(QStringLiteral("messageStatusLabel"));
    m_status->setFrameShape(QFrame::StyledPanel);

    auto *columns = new QHBoxLayout;
    // The left and right columns share extra width 2 to 3.
    columns->addLayout(left, 2);
    columns->addLayout(right, 3);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addWidget(m_status);
    resize(760, 520);

    connect(configure, &QPushButton::clicked, this, &MessageSendWindow::configureAccount);
    // Balance, send and interrupt go straight to the run's slots; the window learns the results
    // only through the run's signals.
    connect(refresh, &QPushButton::clicked, m_run, &MessageSendRun::refreshBalance);
    connect(m_send, &QPushButton::clicked, m_run, &MessageSendRun::start);
    connect(interrupt, &QPushButton::clicked, m_run, &MessageSendRun::stop);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Clicking a recipient previews it by row index, which relies on the list rows matching the
    // run's targets in the same order.
    connect(m_targets, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { preview(m_targets->row(item)); });
    // The length line is recomputed on every change to the preview, including the text set by
    // preview().
    connect(m_preview, &QPlainTextEdit::textChanged, this,
            [this] { m_length->setText(CollectionMessage::lengthLine(m_preview->toPlainText())); });
    connect(m_run, &MessageSendRun::targetsChanged, this, &MessageSendWindow::showTargets);
    connect(m_run, &MessageSendRun::previewed, this, &MessageSendWindow::preview);
    connect(m_run, &MessageSendRun::status, this, &MessageSendWindow::showStatus);
    connect(m_run, &MessageSendRun::balanceChanged, m_balance, &QLabel::setText);
    // Send is disabled while a run is active so it cannot be started twice; interrupt and close
    // stay enabled.
    connect(m_run, &MessageSendRun::runningChanged, this,
            [this](bool running) { m_send->setEnabled(!running); });

    showAccount();
    // No textChanged has fired yet, so the length line is set here for an empty message.
    m_length->setText(CollectionMessage::lengthLine(QString()));
    // The list is filled at once; the count waits for the showing.
    for (const QString &target : targets)
        m_targets->addItem(target);
}

MessageSendWindow::~MessageSendWindow()
{
    // Stops the run before Qt deletes m_run and m_client as children, so closing the window ends a
    // send in progress.
    m_run->stop();
}

void MessageSendWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // showEvent comes on every showing; the flag limits the count, first preview and balance query
    // to the first one.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // The count is taken from the run's targets rather than from the list widget.
    m_count->setText(QString::number(m_run->targets().size()));
    preview(0);
    // The balance result arrives later through balanceChanged and status.
    m_run->refreshBalance();
}

void MessageSendWindow::showAccount()
{
    const SmsAccount &account = m_run->account();
    m_enterpriseId->setText(account.enterpriseId);
    m_userName->setText(account.userName);
    m_password->setText(account.password);
}

void MessageSendWindow::showTargets()
{
    const QStringList &targets = m_run->targets();
    // The selected row is kept across the refill only when it still exists; for example row 5 with
    // a new list of 3 recipients leaves no selection.
    const int current = m_targets->currentRow();
    m_targets->clear();
    m_targets->addItems(targets);
    if (current >= 0 && current < m_targets->count())
        m_targets->setCurrentRow(current);
    m_count->setText(QString::number(targets.size()));
}

// Shows the message of a recipient, selecting it; the first when none is chosen.
void MessageSendWindow::preview(int index)
{
    // With no recipients the preview keeps whatever text it had.
    if (m_targets->count() == 0)
        return;
    // An out-of-range index falls back to the first recipient; index 7 with 4 recipients shows row
    // 0, as does -1.
    if (index < 0 || index >= m_targets->count())
        index = 0;
    m_targets->setCurrentRow(index);
    // The message comes from the run by the same index, so both must list recipients in the same
    // order.
    m_preview->setPlainText(m_run->message(index));
}

void MessageSendWindow::showStatus(const QString &text, MessageSendRun::Tone tone)
{
    m_status->setText(text);
    switch (tone) {
    // Plain clears the style sheet so the default text colour returns.
    case MessageSendRun::Tone::Plain:
        m_status->setStyleSheet(QString());
        break;
    case MessageSendRun::Tone::Error:
        m_status->setStyleSheet(QStringLiteral("color: red"));
        break;
    case MessageSendRun::Tone::Balance:
        m_status->setStyleSheet(QStringLiteral("color: green"));
        break;
    }
}

void MessageSendWindow::configureAccount()
{
    const std::optional<SmsAccount> edited =
        MessageAccountDialog::edit(m_run->account(), m_services.prompter, this);
    // On cancel nothing changes: no panel update, no file write, no balance query.
    if (!edited)
        return;
    // The run and panel take the new account before the write, so if the file cannot be written
    // the window still uses the edited account.
    m_run->setAccount(*edited);
    showAccount();
    try {
        SmsAccountFile::write(SmsAccountFile::path(m_services.values.programPath), *edited);
    } catch (const FileError &error) {
        // A failed write is only reported; the balance query below still runs with the edited
        // account.
        m_services.prompter.warning(error.message());
    }
    m_run->refreshBalance();
}

void showMessageSend(QWidget *parent, const WindowServices &services, const QStringList &targets)
{
    // The window lives on this stack: exec() blocks until it closes, and leaving the function
    // destroys it, which stops the run.
    MessageSendWindow window(services, targets, AppSettings::smsGateway(),
                             GatewayClient::kDefaultTimeoutMs, parent);
    window.exec();
}

} // namespace lend
