// The main window (MainWindow): a two-row toolbar whose first six buttons switch the pages,
// the loan and financing list pages, the notification-area icon, and the overdue-interest
// timer. Every other window opens through the window opener; a button or menu entry whose
// window the opener cannot open is shown disabled.
#pragma once

#include "gui/services/windowservices.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>

class QActionGroup;
class QStackedWidget;
class QSystemTrayIcon;
class QMenu;
class QTimer;
class QToolBar;
class QToolButton;

namespace lend {

class CollectionCalendarPage;
class FinancingDueListPage;
class FinancingListPage;
class LoanDueListPage;
class LoanListPage;
class ReminderWindow;
class ReportsPage;
class WindowOpener;

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    MainWindow(const WindowServices &services, WindowOpener &windows, QWidget *parent = nullptr);
    ~MainWindow() override;

    LoanListPage *loanPage() const { return m_loanPage; }
    FinancingListPage *financingPage() const { return m_financingPage; }
    CollectionCalendarPage *calendarPage() const { return m_calendarPage; }
    LoanDueListPage *loanDuePage() const { return m_loanDuePage; }
    FinancingDueListPage *financingDuePage() const { return m_financingDuePage; }
    // The daily reminder opened at the first activation, while it is open.
    ReminderWindow *reminder() const;
    ReportsPage *statisticsPage() const { return m_statisticsPage; }
    int currentPage() const;
    void showPage(int index);

    // The first activation: loan page, tray icon, loan list, then on a normal start the
    // overdue-interest timer and the daily reminder, on the first start the notice and the
    // marker file.
    void firstActivation();
    // One tick of the overdue-interest timer.
    void overdueTimerTick();
    // "显示/隐藏(&H)" of the tray icon.
    void toggleShown();
    bool isOverdueTimerActive() const;
    // Caption and application title from the (reloaded) parameters.
    void applyParameters();
    // Work done when the window closes, before the program ends (the daily automatic backup).
    void setClosingWork(std::function<void()> work) { m_closingWork = std::move(work); }

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildToolBars();
    // A toolbar button for `caption`, named `name` + "Button" (its action `name` + "Action").
    QAction *addToolAction(QToolBar *bar, const QString &caption, const QString &name,
                           bool enabled);
    // A menu entry named `name` + "Action".
    QAction *addMenuAction(QMenu *menu, const QString &caption, const QString &name, bool enabled);
    QToolButton *menuButton(const QString &caption, const QString &name, QMenu *menu);
    // Restore and data clearing pass the administrator's password gate first.
    void openAfterPasswordGate(void (WindowOpener::*open)());
    void popupBelow(QToolButton *button, QMenu *menu);
    void addTrayIcon();
    void writeFirstRunMarker();
    void startUpdater();
    QString layoutPath(int number) const;

    const WindowServices &m_services;
    WindowOpener &m_windows;
    QStackedWidget *m_pages;
    QActionGroup *m_pageGroup;
    LoanListPage *m_loanPage;
    FinancingListPage *m_financingPage;
    CollectionCalendarPage *m_calendarPage;
    LoanDueListPage *m_loanDuePage;
    FinancingDueListPage *m_financingDuePage;
    QPointer<ReminderWindow> m_reminder;
    ReportsPage *m_statisticsPage;
    QSystemTrayIcon *m_tray = nullptr;
    QTimer *m_overdueTimer;
    bool m_firstActivation = true;
    bool m_windowHidden = false;
    std::function<void()> m_closingWork;
};

} // namespace lend
