/*
 * Shows the daily reminder as a frameless window that stays on top, deletes itself when closed and
 * closes on any click on its body or its labels. showIfNeeded counts lines through DailyReminder
 * with the clock and the reminder lead days, returns null when there is no database, the count
 * fails or there is nothing to show, and otherwise opens the window, beeps the number of times
 * DailyReminder gives and returns it. The returned pointer is valid only until the window closes,
 * since closing deletes it.
 */
#include "gui/collection/reminderwindow.h"

#include "core/store/runtimevalues.h"
#include "gui/widgets/controlnames.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace lend {

// Frameless, so paintEvent draws the whole edge itself; it stays above other windows.
ReminderWindow::ReminderWindow(const QString &message, std::function<void()> viewSchedule,
                               QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_viewSchedule(std::move(viewSchedule))
{
    setObjectName(QStringLiteral("reminderWindow"));
    setWindowTitle(QStringLiteral("当日事务提醒"));
    // showIfNeeded gives no parent, so this attribute is what frees the window after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(kWidth, kHeight);

    m_title = new QLabel(QStringLiteral("禾川提示您"));
    m_title->setObjectName(QStringLiteral("reminderTitleLabel"));
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    titleFont.setPointSize(titleFont.pointSize() + 6);
    m_title->setFont(titleFont);
    m_title->setStyleSheet(QStringLiteral("color: red"));
    // The engine separates the two sentences by CR; the label breaks lines at LF.
    m_message = new QLabel(QString(message).replace(u'\r', u'\n'));
    m_message->setObjectName(QStringLiteral("reminderMessageLabel"));
    m_message->setWordWrap(true);
    m_message->setToolTip(QStringLiteral("鼠标单击关闭本提示"));
    QFont messageFont = m_message->font();
    messageFont.setPointSize(messageFont.pointSize() + 2);
    m_message->setFont(messageFont);
    auto *view = new QPushButton(QStringLiteral("查看日程"));
    nameButton(view, QStringLiteral("reminderViewButton"));
    // The callback runs before closing, and an empty callback is skipped so the button then only
    // closes.
    connect(view, &QPushButton::clicked, this, [this] {
        if (m_viewSchedule)
            m_viewSchedule();
        close();
    });
    // The filter makes a press on the title or the message close the window as well.
    for (QLabel *label : {m_title, m_message})
        label->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 24, 28, 20);
    layout->addWidget(m_title);
    layout->addSpacing(12);
    layout->addWidget(m_message, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(view);
    layout->addLayout(buttons);

    // Without a primary screen the window keeps its default position; on a 1920 by 1080 screen it
    // goes to 1458, 739, 5 pixels from the right and 30 from the bottom.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.width() - width() - 5, area.height() - height() - 30);
    }
}

QString ReminderWindow::message() const
{
    return m_message->text();
}

void ReminderWindow::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    close();
}

bool ReminderWindow::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_title || watched == m_message) && event->type() == QEvent::MouseButtonPress) {
        close();
        // Returning true consumes the press, so the label receives nothing after the window has
        // closed.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// A pale yellow note with a red edge.
void ReminderWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The gradient runs top to bottom over the window's height.
    QLinearGradient fill(0, 0, 0, height());
    fill.setColorAt(0, QColor(255, 250, 214));
    fill.setColorAt(1, QColor(255, 236, 160));
    painter.fillRect(rect(), fill);
    painter.setPen(QPen(QColor(178, 34, 34), 3));
    // Shrinking the rectangle keeps the 3-pixel pen inside the window.
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
}

ReminderWindow *ReminderWindow::showIfNeeded(const WindowServices &services,
                                             std::function<void()> viewSchedule)
{
    // Without a database no reminder is shown and null is returned.
    if (!services.database)
        return nullptr;
    DailyReminder::Counts counts;
    try {
        counts = DailyReminder::count(*services.database, services.clock, services.values.hintDays);
    } catch (const StoreError &) {
        // A reminder that cannot count shows nothing, as it has nothing to say.
        return nullptr;
    }
    if (!DailyReminder::shouldShow(counts))
        return nullptr;
    auto *window = new ReminderWindow(DailyReminder::message(counts), std::move(viewSchedule));
    window->show();
    // The number of beeps comes from the same counts that produced the message.
    for (int beep = 0; beep < DailyReminder::beeps(counts); ++beep)
        QApplication::beep();
    return window;
}

} // namespace lend
