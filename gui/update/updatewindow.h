// The updater's one window: a fixed dialog without title-bar buttons, with the pages
// "连接数据库" and "下载更新文件" (a label each, a progress bar on the second). Once shown, a
// one-shot 500 ms step connects to the database and starts a second one-shot 500 ms step that
// runs the update; the window closes when the update has ended. The procedure itself is the
// engine's UpdatePlan; the window only shows what the plan reports and asks through the
// prompter.
#pragma once

#include "core/services/updateplan.h"
#include "gui/services/prompter.h"

#include <QDialog>

#include <optional>

class QLabel;
class QProgressBar;
class QTabWidget;
class QTimer;

namespace lend {

class UpdateWindow : public QDialog, private UpdateProgress
{
    Q_OBJECT

public:
    static constexpr int kStepDelayMs = 500;

    UpdateWindow(const UpdatePlan::Setup &setup, Prompter &prompter, UpdateServer &server,
                 MainProgram &mainProgram, const Clock &clock, QWidget *parent = nullptr);
    ~UpdateWindow() override;

    // How the update ended; nothing while it runs or when the database did not open.
    std::optional<UpdateOutcome> outcome() const { return m_outcome; }
    bool isRunning() const { return m_running; }

    static QString pickerCaption();
    static QString pickerFilter();

public slots:
    // Esc and closing the window do nothing while the update runs.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void connectStep();
    void updateStep();
    void finish();

    void showStatus(const QString &text) override;
    void showCaption(const QString &caption) override;
    void showDownloadPage() override;
    void showTransfer(qint64 received, qint64 total) override;

    Prompter &m_prompter;
    UpdateServer &m_server;
    QString m_programPath;
    UpdatePlan m_plan;
    QTabWidget *m_pages;
    QLabel *m_connectLabel;
    QLabel *m_downloadLabel;
    QProgressBar *m_progress;
    QTimer *m_connectTimer;
    QTimer *m_updateTimer;
    bool m_firstShow = true;
    bool m_running = false;
    std::optional<UpdateOutcome> m_outcome;
};

} // namespace lend
