/*
 * Builds the main window and drives the program's session through it. The constructor creates the
 * six pages in a stacked widget, restores each grid's saved layout from a numbered file, and
 * builds the toolbars, whose exclusive page buttons carry their page index as data. The first
 * activation or first showing runs the start sequence once: it selects the loan page, adds the
 * tray icon and runs the loan query. It then either starts the overdue-interest timer and the
 * reminder or handles the first run. Closing saves the same layout files, runs the closing work
 * and quits the application.
 */
#include "gui/mainwin/mainwindow.h"

#include "core/store/overdueinterestrun.h"
#include "core/store/runtimevalues.h"
#include "gui/collection/collectioncalendarpage.h"
#include "gui/collection/duelistpages.h"
#include "gui/collection/reminderwindow.h"
#include "gui/mainwin/listpages.h"
#include "gui/mainwin/startup.h"
#include "gui/services/desktopopener.h"
#include "gui/services/prompter.h"
#include "gui/services/windowopener.h"
#include "gui/statistics/reportpanel.h"
#include "gui/statistics/reportspage.h"
#include "gui/widgets/controlnames.h"
#include "gui/widgets/datagrid.h"
#include "gui/widgets/gridlayoutfile.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QStackedWidget>
#include <QSystemTrayIcon>
#include <QTextStream>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace lend {

namespace {

// Indexes into the stacked widget. The constructor adds pages in this order, so each value is also
// the page's position, and the toolbar actions store these values as their data.
enum Page {
    LoanPage = 0,
    CalendarPage,
    LoanDuePage,
    FinancingPage,
    FinancingDuePage,
    StatisticsPage,
    PageCount
};

// The application's icon: the character 借 on the ledger's red.
QIcon appIcon()
{
    // A transparent 64 by 64 pixmap, so the corners outside the rounded square stay see-through.
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(178, 34, 34));
    p.setPen(Qt::NoPen);
    // The square is inset by 2 pixels on each side, with 12-pixel corner radii.
    p.drawRoundedRect(pixmap.rect().adjusted(2, 2, -2, -2), 12, 12);
    p.setPen(Qt::white);
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(40);
    font.setBold(true);
    p.setFont(font);
    p.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("借"));
    return QIcon(pixmap);
}

// A desktop calculator, whichever this system has.
void startCalculator()
{
    // Tried in this order. The loop stops at the first program that starts, and when none starts
    // the user sees nothing.
    for (const char *program : {"gnome-calculator", "kcalc", "galculator", "mate-calc", "xcalc"})
        if (QProcess::startDetached(QString::fromLatin1(program), {}))
            return;
}

} // namespace

MainWindow::MainWindow(const WindowServices &services, WindowOpener &windows, QWidget *parent)
    : QMainWindow(parent), m_services(services), m_windows(windows)
{
    // Sets the title before anything is shown, from the parameters already read.
    applyParameters();
    setWindowIcon(appIcon());

    // The pages are created without a parent; adding them to the stack makes the stack their
    // owner.
    m_pages = new QStackedWidget(this);
    m_loanPage = new LoanListPage(services, windows);
    m_financingPage = new FinancingListPage(services, windows);
    m_calendarPage = new CollectionCalendarPage(services, windows);
    m_loanDuePage = new LoanDueListPage(services, windows);
    m_financingDuePage = new FinancingDueListPage(services, windows);
    m_statisticsPage = new ReportsPage(services);
    // Walking the indices in order keeps each page at the stack position its Page value names,
    // whatever order the pages were created in.
    for (int i = 0; i < PageCount; ++i) {
        if (i == LoanPage)
            m_pages->addWidget(m_loanPage);
        else if (i == FinancingPage)
            m_pages->addWidget(m_financingPage);
        else if (i == CalendarPage)
            m_pages->addWidget(m_calendarPage);
        else if (i == LoanDuePage)
            m_pages->addWidget(m_loanDuePage);
        else if (i == FinancingDuePage)
            m_pages->addWidget(m_financingDuePage);
        else if (i == StatisticsPage)
            m_pages->addWidget(m_statisticsPage);
        else
            m_pages->addWidget(new QWidget);
    }
    setCentralWidget(m_pages);
    // Both lists' right-click menus act on the loan list.
    for (ListPage *page :
         {static_cast<ListPage *>(m_loanPage), static_cast<ListPage *>(m_financingPage)})
        page->setGridMenu([this] { m_loanPage->exportToExcel(); },
                          [this] { m_loanPage->previewGrid(); });
    // Both due lists' right-click menus act on the loan due list.
    for (DueListPage *page : {static_cast<DueListPage *>(m_loanDuePage),
                              static_cast<DueListPage *>(m_financingDuePage)})
        page->setGridMenu([this] { m_loanDuePage->exportToExcel(); },
                          [this] { m_loanDuePage->previewGrid(); });
    // Filters are set before the layouts load and before any query runs; the loan list's first
    // query runs only at the first activation.
    m_loanPage->setDefaultFilters();
    m_financingPage->setDefaultFilters();
    // The layout file numbers are fixed pairings: 1 is the loan due list, 2 the loan list, 3 the
    // financing list and 4 the financing due list. closeEvent saves under the same numbers, so
    // both places must change together.
    loadGridLayout(*m_loanPage->grid(), layoutPath(2));
    loadGridLayout(*m_financingPage->grid(), layoutPath(3));
    loadGridLayout(*m_loanDuePage->grid(), layoutPath(1));
    loadGridLayout(*m_financingDuePage->grid(), layoutPath(4));
    // Each report panel takes number 5 plus its report index, so report 0 uses file 5, report 1
    // uses file 6, and so on up to the FundPosition report.
    for (int report = 0; report <= ReportsPage::FundPosition; ++report)
        loadGridLayout(*m_statisticsPage->panel(ReportsPage::Report(report))->grid(),
                       layoutPath(5 + report));
    // "查看明细" shows the list page without moving the toolbar's pressed button.
    connect(m_statisticsPage, &ReportsPage::loanDetailsRequested, this,
            [this](const QString &customer) {
        // The stack is switched directly rather than through showPage, which would also check that
        // page's toolbar button.
        m_pages->setCurrentIndex(LoanPage);
        m_loanPage->showLoansOf(customer);
    });
    connect(m_statisticsPage, &ReportsPage::financingDetailsRequested, this,
            [this](const QString &provider) {
        m_pages->setCurrentIndex(FinancingPage);
        m_financingPage->showRecordsOf(provider);
    });

    // Built after all pages exist, since the toolbar lambdas refer to the page members.
    buildToolBars();

    // Created stopped, with a one-second interval; firstActivation starts it only on a normal
    // start.
    m_overdueTimer = new QTimer(this);
    m_overdueTimer->setInterval(1000);
    connect(m_overdueTimer, &QTimer::timeout, this, &MainWindow::overdueTimerTick);
}

MainWindow::~MainWindow() = default;

void MainWindow::applyParameters()
{
    // Called at construction and again after the parameters window closes, so a changed display
    // name shows at once.
    setWindowTitle(m_services.values.displayName);
    QGuiApplication::setApplicationDisplayName(m_services.values.displayName);
}

QString MainWindow::layoutPath(int number) const
{
    // The file name comes from the program folder and the layout number; see the pairings in the
    // constructor.
    return gridLayoutPath(m_services.values.programPath, number);
}

QAction *MainWindow::addToolAction(QToolBar *bar, const QString &caption, const QString &name,
                                   bool enabled)
{
    QAction *action = bar->addAction(caption);
    // For a name such as "exit", the action becomes "exitAction" and its toolbar widget
    // "exitButton".
    action->setObjectName(name + QStringLiteral("Action"));
    action->setEnabled(enabled);
    // The toolbar creates a button widget for the action, and it is named here so it can be found
    // by that name.
    nameControl(bar->widgetForAction(action), name + QStringLiteral("Button"),
                spokenCaption(caption));
    return action;
}

QAction *MainWindow::addMenuAction(QMenu *menu, const QString &caption, const QString &name,
                                   bool enabled)
{
    // Unlike addToolAction, no widget is named, since a menu entry has none.
    QAction *action = menu->addAction(caption);
    action->setObjectName(name + QStringLiteral("Action"));
    action->setEnabled(enabled);
    return action;
}

QToolButton *MainWindow::menuButton(const QString &caption, const QString &name, QMenu *menu)
{
    auto *button = new QToolButton;
    button->setText(caption);
    nameButton(button, name + QStringLiteral("Button"));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The click, not a menu attached to the button, opens the menu, and popupBelow places it.
    connect(button, &QToolButton::clicked, this,
            [this, button, menu] { popupBelow(button, menu); });
    return button;
}

// The toolbar's menus open a little right of the button and below it.
void MainWindow::popupBelow(QToolButton *button, QMenu *menu)
{
    // The button's top-left corner in this window's coordinates.
    const QPoint inWindow = button->mapTo(this, QPoint(0, 0));
    // frameGeometry's corner includes the window frame, so adding the in-window offset gives a
    // screen position. For a 24-pixel-high button at (100, 30) in a window whose frame starts at
    // (200, 100), the menu opens at (305, 176).
    menu->popup(frameGeometry().topLeft() + inWindow + QPoint(5, button->height() + 22));
}

void MainWindow::openAfterPasswordGate(void (WindowOpener::*open)())
{
    // The opener member runs only when the gate allows it; otherwise nothing opens and nothing is
    // said here.
    if (adminCommandAllowed(m_services.values, m_services.prompter))
        (m_windows.*open)();
}

void MainWindow::buildToolBars()
{
    // Each entry's enabled state is fixed here from what the opener can open; it is not checked
    // again later.
    const auto can = [this](WindowKind kind) { return m_windows.canOpen(kind); };
    QToolBar *first = addToolBar(QStringLiteral("借贷"));
    first->setObjectName(QStringLiteral("pageToolBar"));
    first->setMovable(false);
    first->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Exclusive, so checking one page button unchecks the others.
    m_pageGroup = new QActionGroup(this);
    m_pageGroup->setExclusive(true);
    struct PageButton
    {
        const char *caption;
        const char *name;
        int page;
        bool available;
    };
    // The button order differs from the Page order: the financing page is the fourth button but
    // page index 3. The data set below, not the button's position, decides which page a button
    // shows.
    const PageButton pageButtons[] = {
        {"借贷登记", "loanPage", LoanPage, true},
        {"催款日程", "calendarPage", CalendarPage, true},
        {"催款日程表", "loanDuePage", LoanDuePage, true},
        {"拆借登记", "financingPage", FinancingPage, true},
        {"利息支付日程表", "financingDuePage", FinancingDuePage, true},
        {"统计", "statisticsPage", StatisticsPage, true},
    };
    for (const PageButton &b : pageButtons) {
        QAction *action =
            addToolAction(first, QString::fromUtf8(b.caption), QLatin1String(b.name), b.available);
        action->setCheckable(true);
        action->setData(b.page);
        m_pageGroup->addAction(action);
    }
    // Matches the loan page the stack shows first; firstActivation selects it again.
    m_pageGroup->actions().first()->setChecked(true);
    connect(m_pageGroup, &QActionGroup::triggered, this, [this](QAction *action) {
        const int page = action->data().toInt();
        // Each page is refreshed after it is shown. The loan page has no refresh here; its list
        // runs at the first activation and after data clearing.
        showPage(page);
        if (page == FinancingPage)
            m_financingPage->runQueryWithoutTexts();
        else if (page == CalendarPage)
            m_calendarPage->rebuild();
        else if (page == LoanDuePage)
            m_loanDuePage->ensureLoaded();
        else if (page == FinancingDuePage)
            m_financingDuePage->ensureLoaded();
        else if (page == StatisticsPage)
            m_statisticsPage->recomputeShowing();
    });

    auto *dictionary = new QMenu(this);
    connect(addMenuAction(dictionary, QStringLiteral("顾客信息维护"), QStringLiteral("customers"),
                          can(WindowKind::CustomerList)),
            &QAction::triggered, this, [this] { m_windows.showCustomers(); });
    connect(addMenuAction(dictionary, QStringLiteral("投资人信息维护"), QStringLiteral("providers"),
                          can(WindowKind::ProviderList)),
            &QAction::triggered, this, [this] { m_windows.showProviders(); });
    QToolButton *dictionaryButton =
        menuButton(QStringLiteral("基本字典"), QStringLiteral("dictionary"), dictionary);
    // The menu button is enabled when at least one of its entries can open; disabled entries stay
    // inside it.
    dictionaryButton->setEnabled(can(WindowKind::CustomerList) || can(WindowKind::ProviderList));
    first->addWidget(dictionaryButton);
    connect(addToolAction(first, QStringLiteral("参数设置"), QStringLiteral("parameters"),
                          can(WindowKind::Parameters)),
            &QAction::triggered, this, [this] {
                // editParameters returns after the parameters window closes and may end the
                // program; applyParameters then shows the reloaded display name.
                m_windows.editParameters();
                applyParameters();
            });

    // Puts the system toolbar on a second row below the page toolbar.
    addToolBarBreak();
    QToolBar *second = addToolBar(QStringLiteral("系统"));
    second->setObjectName(QStringLiteral("systemToolBar"));
    second->setMovable(false);
    second->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(addToolAction(second, QStringLiteral("登陆密码"), QStringLiteral("password"),
                          can(WindowKind::LoginPassword)),
            &QAction::triggered, this, [this] { m_windows.changePassword(); });
    auto *maintenance = new QMenu(this);
    connect(addMenuAction(maintenance, QStringLiteral("数据库备份"), QStringLiteral("backup"),
                          can(WindowKind::Backup)),
            &QAction::triggered, this, [this] { m_windows.backUp(); });
    connect(addMenuAction(maintenance, QStringLiteral("数据库还原"), QStringLiteral("restore"),
                          can(WindowKind::Restore)),
            &QAction::triggered, this, [this] { openAfterPasswordGate(&WindowOpener::restore); });
    maintenance->addSeparator();
    connect(addMenuAction(maintenance, QStringLiteral("数据清除"), QStringLiteral("clearing"),
                          can(WindowKind::DataClearing)),
            &QAction::triggered, this, [this] {
                // The lists are run again whether or not anything was cleared.
                if (!adminCommandAllowed(m_services.values, m_services.prompter))
                    return;
                m_windows.clearData();
                m_loanPage->runQuery();
                // The financing list runs again only when it is showing; otherwise it runs anyway
                // the next time its page button is pressed.
                if (currentPage() == FinancingPage)
                    m_financingPage->runQuery();
            });
    QToolButton *maintenanceButton =
        menuButton(QStringLiteral("数据库维护"), QStringLiteral("maintenance"), maintenance);
    maintenanceButton->setEnabled(can(WindowKind::Backup) || can(WindowKind::Restore) ||
                                  can(WindowKind::DataClearing));
    second->addWidget(maintenanceButton);
    // Always enabled, since the updater starts as an outside program and not through the opener.
    connect(addToolAction(second, QStringLiteral("在线升级"), QStringLiteral("update"), true),
            &QAction::triggered, this, &MainWindow::startUpdater);
    connect(addToolAction(second, QStringLiteral("向导"), QStringLiteral("guide"),
                          can(WindowKind::Guide)),
            &QAction::triggered, this, [this] { m_windows.showGuide(); });
    auto *help = new QMenu(this);
    connect(addMenuAction(help, QStringLiteral("动画教程"), QStringLiteral("tutorial"), true),
            &QAction::triggered, this, [this] {
                // Opens a path named Help directly under the program path, and the desktop opener
                // decides how.
                m_services.desktop.openFile(m_services.values.programPath + QStringLiteral("Help"));
            });
    help->addSeparator();
    connect(addMenuAction(help, QStringLiteral("计算器"), QStringLiteral("calculator"), true),
            &QAction::triggered, this, [] { startCalculator(); });
    connect(addMenuAction(help, QStringLiteral("关于.."), QStringLiteral("about"),
                          can(WindowKind::About)),
            &QAction::triggered, this, [this] { m_windows.showAbout(); });
    second->addWidget(menuButton(QStringLiteral("帮助"), QStringLiteral("help"), help));
    // Closing the window goes through closeEvent, which saves the layouts and quits.
    connect(addToolAction(second, QStringLiteral("退出"), QStringLiteral("exit"), true),
            &QAction::triggered, this, &QWidget::close);
}

// The updater beside this program, on the same program folder; the window carries on at once.
void MainWindow::startUpdater()
{
    // The updater is looked for in the executable's own folder.
    const QString ownFolder = QCoreApplication::applicationDirPath();
    QStringList arguments;
    // The folder argument is passed only when the program path is a different directory from the
    // executable's.
    if (QDir(m_services.values.programPath) != QDir(ownFolder))
        arguments << QStringLiteral("--program-dir")
                  << QDir(m_services.values.programPath).absolutePath();
    // Started through the desktop service; no result is checked here.
    m_services.desktop.startProgram(QDir(ownFolder).filePath(QStringLiteral("lendupdate")),
                                    arguments);
}

ReminderWindow *MainWindow::reminder() const
{
    // A guarded pointer, so it reads null once the reminder window has been destroyed, and stays
    // null when none was shown.
    return m_reminder;
}

int MainWindow::currentPage() const
{
    return m_pages->currentIndex();
}

void MainWindow::showPage(int index)
{
    m_pages->setCurrentIndex(index);
    // Keeps the toolbar's checked button in step with the stack when the page changes from code;
    // the group's exclusivity unchecks the rest.
    for (QAction *action : m_pageGroup->actions())
        if (action->data().toInt() == index)
            action->setChecked(true);
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Deferred to the event loop, so the start sequence runs after the activation event is
    // handled. Repeated activations queue calls that the guard in firstActivation ignores.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_firstActivation)
        QTimer::singleShot(0, this, &MainWindow::firstActivation);
}

// Without a window manager the window is never activated; its first showing counts then.
void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Both this and changeEvent may queue a call, and only the first to run does the work.
    if (m_firstActivation)
        QTimer::singleShot(0, this, &MainWindow::firstActivation);
}

void MainWindow::firstActivation()
{
    if (!m_firstActivation)
        return;
    // Cleared first, so a queued second call returns at once.
    m_firstActivation = false;
    // showPage also checks the loan button, in case another page was selected before.
    showPage(LoanPage);
    addTrayIcon();
    m_loanPage->runQuery();
    // Whether the marker file is present separates a normal start from the first start.
    if (QFile::exists(m_services.values.programPath + QStringLiteral("NotFirst.txt"))) {
        m_overdueTimer->start();
        // "查看日程" shows the calendar as its toolbar button does.
        m_reminder = ReminderWindow::showIfNeeded(m_services, [this] {
            for (QAction *action : m_pageGroup->actions())
                if (action->data().toInt() == CalendarPage)
                    action->trigger();
        });
    } else {
        // On the first start neither the timer nor the reminder starts; they begin on the next
        // start, once the marker exists.
        m_services.prompter.information(
            QStringLiteral("您是首次运行本软件，点击确认按钮然后查看软件使用动画说明！"));
        if (m_windows.canOpen(WindowKind::Guide))
            m_windows.showGuide();
        // Written last, after the guide has been handled.
        writeFirstRunMarker();
    }
}

// Only the marker's existence matters; it holds the loan list's column definitions.
void MainWindow::writeFirstRunMarker()
{
    QFile marker(m_services.values.programPath + QStringLiteral("NotFirst.txt"));
    // When the file cannot be opened, nothing is written and no message is shown, so the next
    // start counts as the first again.
    if (!marker.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QTextStream out(&marker);
    // One line per loan list column: field, title and width separated by tabs, ending in CR LF.
    for (const GridColumn &column : m_loanPage->grid()->columns())
        out << column.field << '\t' << column.title << '\t' << column.width << "\r\n";
}

bool MainWindow::isOverdueTimerActive() const
{
    return m_overdueTimer->isActive();
}

void MainWindow::overdueTimerTick()
{
    Database *db = m_services.database;
    // While overdue calculation is off or no database is open, each tick returns and the timer
    // keeps running.
    if (m_services.values.overdueCalcOn == 0 || !db)
        return;
    // A report reading under its progress window lets the timer fire; the run waits for the
    // next tick rather than write on the connection beneath the report's statement.
    if (db->runsLongWork())
        return;
    // Stopped before the run and never started again here, so once past these checks the run is
    // tried at most once per session.
    m_overdueTimer->stop();
    OverdueInterestRun run(*db, m_services.clock);
    OverdueInterestRun::Callbacks callbacks;
    // The count comes before the transaction that charges the lines begins: the box may stay
    // open for long, and must not hold the database locked meanwhile.
    callbacks.counted = [this](int lines) {
        // With no lines to charge, no box appears.
        if (lines > 0)
            m_services.prompter.information(OverdueInterestRun::countMessage(lines));
    };
    callbacks.progress = [this](int done, int total) {
        setWindowTitle(OverdueInterestRun::progressCaption(done, total));
        // Lets the window repaint the title while the run works, but holds back clicks and keys in
        // the meantime.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    try {
        // When the run is not due, the method returns without the finished caption, and the title
        // keeps whatever it last showed.
        if (run.run(callbacks).readiness != OverdueInterestRun::Readiness::Due)
            return;
    } catch (const StoreError &) {
        // Rolled back: nothing changed, and the next start runs it again.
    }
    // Reached after a due run completes, and also after a StoreError.
    setWindowTitle(OverdueInterestRun::finishedCaption());
}

void MainWindow::addTrayIcon()
{
    // Adds at most one icon, and none when the desktop has no tray.
    if (m_tray || !QSystemTrayIcon::isSystemTrayAvailable())
        return;
    m_tray = new QSystemTrayIcon(windowIcon(), this);
    m_tray->setToolTip(QStringLiteral("禾川民间借贷管理软件"));
    auto *menu = new QMenu(this);
    // The same toggle as double-clicking the icon.
    connect(menu->addAction(QStringLiteral("显示/隐藏(&H)")), &QAction::triggered, this,
            &MainWindow::toggleShown);
    menu->addSeparator();
    connect(menu->addAction(QStringLiteral("退出 禾川借贷管理")), &QAction::triggered, this,
            &QWidget::close);
    m_tray->setContextMenu(menu);
    connect(m_tray, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
        // Only a double click toggles; other activations do nothing here, and the context menu
        // serves the rest.
        if (reason == QSystemTrayIcon::DoubleClick)
            toggleShown();
    });
    m_tray->show();
}

void MainWindow::toggleShown()
{
    if (m_windowHidden) {
        // Shown again centred by the screen's size: with a 1920 by 1080 screen and an 800 by 600
        // window, it moves to (560, 240).
        const QRect screen = this->screen()->geometry();
        move((screen.width() - width()) / 2, (screen.height() - height()) / 2);
        show();
        raise();
        // Brings the window in front and gives it focus after show.
        activateWindow();
    } else {
        hide();
    }
    // Starts false, so the first call hides the window.
    m_windowHidden = !m_windowHidden;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Hides the tray icon so it does not stay in the tray after the program ends.
    if (m_tray)
        m_tray->hide();
    // The same numbers the constructor loads from.
    saveGridLayout(*m_loanPage->grid(), layoutPath(2));
    saveGridLayout(*m_financingPage->grid(), layoutPath(3));
    saveGridLayout(*m_loanDuePage->grid(), layoutPath(1));
    saveGridLayout(*m_financingDuePage->grid(), layoutPath(4));
    if (m_reminder)
        m_reminder->close();
    // Runs after the list layouts are saved and before the report layouts; an empty function is
    // skipped.
    if (m_closingWork)
        m_closingWork();
    for (int report = 0; report <= ReportsPage::FundPosition; ++report)
        saveGridLayout(*m_statisticsPage->panel(ReportsPage::Report(report))->grid(),
                       layoutPath(5 + report));
    event->accept();
    // Quits the whole application, including other top-level windows, rather than only closing
    // this one.
    QApplication::quit();
}

} // namespace lend
