// The main window (MainWindow): a two-row toolbar whose first six buttons switch the pages,
// the loan and financing list pages, the notification-area icon, and the overdue-interest
// timer. Buttons whose windows are not part of the program yet are shown disabled.
#pragma once

#include "core/common/clock.h"

#include <QMainWindow>

#include <functional>

class QActionGroup;
class QStackedWidget;
class QSystemTrayIcon;
class QTimer;
class QToolButton;

namespace lend {

class DesktopOpener;
class FinancingListPage;
class LoanListPage;
class Prompter;
class Startup;

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    MainWindow(Startup &startup, Prompter &prompter, DesktopOpener &opener, const Clock &clock,
               QWidget *parent = nullptr);
    ~MainWindow() override;

    LoanListPage *loanPage() const { return m_loanPage; }
    FinancingListPage *financingPage() const { return m_financingPage; }
    int currentPage() const;
    void showPage(int index);

    // The first activation: loan page, tray icon, loan list, then on a normal start the
    // overdue-interest timer, on the first start the notice and the marker file.
    void firstActivation();
    // One tick of the overdue-interest timer.
    void overdueTimerTick();
    // "显示/隐藏(&H)" of the tray icon.
    void toggleShown();
    bool isOverdueTimerActive() const;
    // showGuide, opened by "向导" and on the first start; tests put a recorder in its place.
    void setGuideShower(std::function<void()> showGuide) { m_showGuide = std::move(showGuide); }
    void showGuide();

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildToolBars();
    QToolButton *menuButton(const QString &caption, QMenu *menu);
    void popupBelow(QToolButton *button, QMenu *menu);
    void addTrayIcon();
    void writeFirstRunMarker();
    QString layoutPath(int number) const;

    Startup &m_startup;
    Prompter &m_prompter;
    DesktopOpener &m_opener;
    const Clock &m_clock;
    QStackedWidget *m_pages;
    QActionGroup *m_pageGroup;
    LoanListPage *m_loanPage;
    FinancingListPage *m_financingPage;
    QSystemTrayIcon *m_tray = nullptr;
    QTimer *m_overdueTimer;
    std::function<void()> m_showGuide;
    bool m_firstActivation = true;
    bool m_windowHidden = false;
};

} // namespace lend
