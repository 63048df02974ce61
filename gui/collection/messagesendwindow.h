// "催款短信群发": sends one collection text message to each recipient of the due list's
// "短信催款", through the gateway whose address the settings file gives. On the left the
// account panel (read-only; "配置我的帐户信息" opens the account dialog), the balance with
// "余额刷新", the count still to send and the billing note; on the right the recipients, the
// message preview with its length line, and "发送", "中断发送", "关闭窗口"; at the bottom the
// status line. The run itself is the engine's MessageSendRun; closing the window ends it.
#pragma once

#include "core/services/messagesendrun.h"
#include "gui/services/windowservices.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace lend {

class GatewayClient;

class MessageSendWindow : public QDialog
{
    Q_OBJECT
public:
    // `gatewayAddress`: the gateway's base address; `timeoutMs` how long it may stay silent.
    MessageSendWindow(const WindowServices &services, const QStringList &targets,
                      const QString &gatewayAddress,
                      int timeoutMs = GatewayClient::kDefaultTimeoutMs, QWidget *parent = nullptr);
    ~MessageSendWindow() override;

    MessageSendRun &run() { return *m_run; }
    // "配置我的帐户信息": the dialog, then on a save the panel, SMS.ini and a balance query.
    void configureAccount();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showAccount();
    void showTargets();
    void preview(int index);
    void showStatus(const QString &text, MessageSendRun::Tone tone);

    const WindowServices &m_services;
    GatewayClient *m_client;
    MessageSendRun *m_run;
    QLineEdit *m_enterpriseId;
    QLineEdit *m_userName;
    QLineEdit *m_password;
    QLabel *m_balance;
    QLabel *m_count;
    QListWidget *m_targets;
    QPlainTextEdit *m_preview;
    QLabel *m_length;
    QPushButton *m_send;
    QLabel *m_status;
    bool m_shownOnce = false;
};

// Opens the send window modally on `targets`, with the gateway of the settings file.
void showMessageSend(QWidget *parent, const WindowServices &services, const QStringList &targets);

} // namespace lend
