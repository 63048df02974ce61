/*
 * Drives the updater's dialog through two timed steps. The first showing starts a one-shot timer
 * that connects through UpdatePlan. On success a second one-shot timer runs the update, and either
 * way finish() accepts the dialog. While the steps run, m_running makes Esc and closing do
 * nothing. Through its private UpdateProgress base, the window gets status texts, the caption, the
 * page switch and transfer sizes from the plan.
 */
#include "gui/update/updatewindow.h"

#include "gui/widgets/controlnames.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace lend {

namespace {

QLabel *pageLabel(const QString &text, const QString &name)
{
    auto *label = new QLabel(text);
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

QTimer *oneShot(QObject *parent)
{
    auto *timer = new QTimer(parent);
    timer->setSingleShot(true);
    timer->setInterval(UpdateWindow::kStepDelayMs);
    return timer;
}

} // namespace

UpdateWindow::UpdateWindow(const UpdatePlan::Setup &setup, Prompter &prompter, UpdateServer &server,
                           MainProgram &mainProgram, const Clock &clock, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_prompter(prompter), m_server(server), m_programPath(setup.programPath),
      m_plan(setup, prompter, *this, mainProgram, clock)
{
    setObjectName(QStringLiteral("updateWindow"));
    setWindowTitle(UpdatePlan::windowCaption());

    m_pages = new QTabWidget(this);
    nameControl(m_pages, QStringLiteral("updatePages"), QStringLiteral("升级步骤"));
    // The pages follow the procedure; the user does not switch them.
    m_pages->tabBar()->setEnabled(false);

    auto *connectPage = new QWidget;
    connectPage->setObjectName(QStringLiteral("connectPage"));
    m_connectLabel = pageLabel(QStringLiteral("正在连接数据库……"), QStringLiteral("connectLabel"));
    auto *connectLayout = new QVBoxLayout(connectPage);
    connectLayout->addWidget(m_connectLabel);
    connectLayout->addStretch();
    m_pages->addTab(connectPage, QStringLiteral("连接数据库"));

    auto *downloadPage = new QWidget;
    downloadPage->setObjectName(QStringLiteral("downloadPage"));
    m_downloadLabel =
        pageLabel(QStringLiteral("正在下载更新目录文件……"), QStringLiteral("downloadLabel"));
    m_progress = new QProgressBar;
    nameControl(m_progress, QStringLiteral("downloadProgress"), QStringLiteral("下载进度"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    auto *downloadLayout = new QVBoxLayout(downloadPage);
    downloadLayout->addWidget(m_downloadLabel);
    downloadLayout->addWidget(m_progress);
    downloadLayout->addStretch();
    m_pages->addTab(downloadPage, QStringLiteral("下载更新文件"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    setFixedSize(480, 170);

    // Both steps run from the event loop after kStepDelayMs, so the dialog is painted before each
    // step blocks it.
    m_connectTimer = oneShot(this);
    m_connectTimer->setObjectName(QStringLiteral("connectTimer"));
    m_updateTimer = oneShot(this);
    m_updateTimer->setObjectName(QStringLiteral("updateTimer"));
    connect(m_connectTimer, &QTimer::timeout, this, &UpdateWindow::connectStep);
    connect(m_updateTimer, &QTimer::timeout, this, &UpdateWindow::updateStep);
}

UpdateWindow::~UpdateWindow() = default;

QString UpdateWindow::pickerCaption()
{
    return QStringLiteral("选择更新目录文件");
}

QString UpdateWindow::pickerFilter()
{
    return QStringLiteral("UpdateCnt.txt (UpdateCnt.txt)");
}

// Without a window manager the window is never activated; its first showing starts the steps.
void UpdateWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_firstShow)
        return;
    m_firstShow = false;
    m_running = true;
    // Set before the timer starts, so the window cannot be closed between being shown and the
    // first step.
    m_connectTimer->start();
}

void UpdateWindow::connectStep()
{
    // If the database does not open, the dialog ends at once and m_outcome stays empty.
    if (!m_plan.connect()) {
        finish();
        return;
    }
    m_updateTimer->start();
}

void UpdateWindow::updateStep()
{
    // The plan runs synchronously inside this slot. It calls the lambda only when it needs a file;
    // the default path joins m_programPath and the file name as they are, with no separator added.
    m_outcome = m_plan.update(m_server, [this] {
        return m_prompter.openFile(pickerCaption(), m_programPath + QStringLiteral("UpdateCnt.txt"),
                                   pickerFilter());
    });
    finish();
}

void UpdateWindow::finish()
{
    // Cleared before accept(), so the dialog can close and reject() and closeEvent() no longer
    // refuse.
    m_running = false;
    accept();
}

void UpdateWindow::reject()
{
    if (!m_running)
        QDialog::reject();
}

void UpdateWindow::closeEvent(QCloseEvent *event)
{
    if (m_running)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void UpdateWindow::showStatus(const QString &text)
{
    // The label on the page being shown takes the text. repaint() paints it at once, since the
    // event loop is blocked while the plan runs inside a step.
    QLabel *label = m_pages->currentIndex() == 0 ? m_connectLabel : m_downloadLabel;
    label->setText(text);
    label->repaint();
}

void UpdateWindow::showCaption(const QString &caption)
{
    setWindowTitle(caption);
}

void UpdateWindow::showDownloadPage()
{
    m_pages->setCurrentIndex(1);
}

void UpdateWindow::showTransfer(qint64 received, qint64 total)
{
    // The bar counts in hundreds of bytes, as the announced size allows.
    if (total > 0)
        m_progress->setMaximum(std::max(1, static_cast<int>(total / 100)));
    // Working in hundreds of bytes keeps large sizes within int: a total of 250000 gives a maximum
    // of 2500, and 120000 received gives 1200. A total under 100 still gives a maximum of 1. When
    // the total is unknown, the previous maximum stays.
    m_progress->setValue(static_cast<int>(received / 100));
}

} // namespace lend
