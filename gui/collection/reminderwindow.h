// "当日事务提醒": the reminder shown once at start, without blocking, in the lower right corner
// of the screen: how many loan instalments need attention within the reminder lead time and
// how many are due today. A click on it closes it; "查看日程" shows the collection calendar
// and closes it. It edits nothing.
#pragma once

#include "core/store/dailyreminder.h"
#include "gui/services/windowservices.h"

#include <QWidget>

#include <functional>

class QLabel;

namespace lend {

class ReminderWindow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 457;
    static constexpr int kHeight = 311;

    ReminderWindow(const QString &message, std::function<void()> viewSchedule,
                   QWidget *parent = nullptr);
    QString message() const;

    // Counts the lines with the lead time of the parameters; opens the window when there is
    // something to show (beeping once per sentence) and returns it, or returns null.
    static ReminderWindow *showIfNeeded(const WindowServices &services,
                                        std::function<void()> viewSchedule);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_title;
    QLabel *m_message;
    std::function<void()> m_viewSchedule;
};

} // namespace lend
