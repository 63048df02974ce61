/*
 * Shows a collection calendar for the month chosen in the year and month boxes. The constructor
 * builds the boxes, the navigation buttons and a 7 × 14 grid, selects today's month and writes the
 * weekday titles; the days appear only once rebuild() runs. rebuild() clears the week rows, takes
 * the month from CollectionCalendarQuery and writes day numbers and due items into m_shown's
 * cells. Resizing recomputes column widths and row heights and reapplies the day fonts, which
 * depend on the narrow column's width. Clicking a wide cell lists that day's loans from m_shown;
 * choosing one opens the repayment confirmation and rebuilds when it returns true.
 */
#include "gui/collection/collectioncalendarpage.h"

#include "core/common/clock.h"
#include "gui/widgets/controlnames.h"

#include <QComboBox>
#include <QCursor>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lend {

namespace {

// This gives 101 entries, from thisYear − 50 to thisYear + 50.
constexpr int kYearSpan = 50;     // the year box: this year and 50 either side
constexpr int kHeaderHeight = 30; // row 0, the weekday titles
constexpr int kHeaderFontSize = 20;
constexpr int kDayFontSize = 23;

// The engine writes line breaks as CR; the grid shows them as breaks.
QString shown(const QString &text)
{
    // Copied because replace() changes the string it is called on.
    QString lines = text;
    return lines.replace(u'\r', u'\n');
}

// Creates a cell's item on first use and reuses it afterwards. Items are only enabled: not
// selectable and not editable.
QTableWidgetItem *cellItem(QTableWidget *grid, int row, int column)
{
    QTableWidgetItem *item = grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled);
        grid->setItem(row, column, item);
    }
    return item;
}

} // namespace

CollectionCalendarPage::CollectionCalendarPage(const WindowServices &services,
                                               WindowOpener &windows, QWidget *parent)
    : QWidget(parent), m_services(services), m_windows(windows)
{
    m_yearBox = new QComboBox;
    m_yearBox->setObjectName(QStringLiteral("calendarYearBox"));
    // Years and months are stored as text; selectCurrentMonth and rebuild look them up and parse
    // them back as text.
    const int thisYear = services.clock.today().year();
    for (int year = thisYear - kYearSpan; year <= thisYear + kYearSpan; ++year)
        m_yearBox->addItem(QString::number(year));
    m_monthBox = new QComboBox;
    m_monthBox->setObjectName(QStringLiteral("calendarMonthBox"));
    for (int month = 1; month <= 12; ++month)
        m_monthBox->addItem(QString::number(month));
    auto *yearLabel = new QLabel(QStringLiteral("年份"));
    yearLabel->setBuddy(m_yearBox);
    auto *monthLabel = new QLabel(QStringLiteral("月份"));
    monthLabel->setBuddy(m_monthBox);

    auto *controls = new QHBoxLayout;
    controls->addWidget(yearLabel);
    controls->addWidget(m_yearBox);
    controls->addWidget(monthLabel);
    controls->addWidget(m_monthBox);
    // Captures the local layout by reference; this is used only while the constructor runs.
    const auto addButton =
        [&](const QString &caption, const QString &name, const std::function<void()> &action) {
        auto *button = new QPushButton(caption);
        nameButton(button, name);
        connect(button, &QPushButton::clicked, this, action);
        controls->addWidget(button);
    };
    addButton(QStringLiteral("前一月"), QStringLiteral("calendarPreviousButton"),
              [this] { previousMonth(); });
    addButton(QStringLiteral("下一月"), QStringLiteral("calendarNextButton"),
              [this] { nextMonth(); });
    // selectCurrentMonth only moves the boxes, so this button also rebuilds.
    addButton(QStringLiteral("本月"), QStringLiteral("calendarThisMonthButton"), [this] {
        selectCurrentMonth();
        rebuild();
    });
    addButton(QStringLiteral("刷新"), QStringLiteral("calendarRefreshButton"),
              [this] { rebuild(); });
    controls->addStretch(1);

    m_panel = new QWidget;
    // The grid is a child of the panel but not in any layout; layOutCells sizes it to the panel on
    // each resize.
    m_grid = new QTableWidget(kRows, kColumns, m_panel);
    nameControl(m_grid, QStringLiteral("calendarGrid"), QStringLiteral("催款日程"));
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    m_grid->setWordWrap(true);
    m_grid->setTextElideMode(Qt::ElideNone);
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("calendarTrackingMenu"));
    connect(m_grid, &QTableWidget::cellClicked, this,
            [this](int row, int column) { showTrackingMenu(row, column); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addWidget(m_panel, 1);

    // Selects today's month without filling any days.
    selectCurrentMonth();
    writeHeader();
}

void CollectionCalendarPage::selectCurrentMonth()
{
    const Date today = m_services.clock.today();
    m_yearBox->setCurrentIndex(m_yearBox->findText(QString::number(today.year())));
    m_monthBox->setCurrentIndex(m_monthBox->findText(QString::number(today.month())));
}

// Stepping past either end of the year box stays on its first or last month.
void CollectionCalendarPage::previousMonth()
{
    // For example, in January the box moves to December of the year before. In January of the
    // first listed year nothing changes, but the grid is still rebuilt. The boxes have no change
    // signals connected here, so their order is free.
    if (m_monthBox->currentIndex() > 0) {
        m_monthBox->setCurrentIndex(m_monthBox->currentIndex() - 1);
    } else if (m_yearBox->currentIndex() > 0) {
        m_monthBox->setCurrentIndex(m_monthBox->count() - 1);
        m_yearBox->setCurrentIndex(m_yearBox->currentIndex() - 1);
    }
    rebuild();
}

void CollectionCalendarPage::nextMonth()
{
    // This mirrors previousMonth: December moves to January of the next year, and the last listed
    // year stays on December.
    if (m_monthBox->currentIndex() < m_monthBox->count() - 1) {
        m_monthBox->setCurrentIndex(m_monthBox->currentIndex() + 1);
    } else if (m_yearBox->currentIndex() < m_yearBox->count() - 1) {
        m_monthBox->setCurrentIndex(0);
        m_yearBox->setCurrentIndex(m_yearBox->currentIndex() + 1);
    }
    rebuild();
}

void CollectionCalendarPage::writeHeader()
{
    const QStringList titles = calendarWeekdayTitles();
    QFont font = m_grid->font();
    font.setPointSize(kHeaderFontSize);
    // Even columns are the narrow day-number columns. Their row 0 item exists but holds no title.
    for (int weekday = 0; weekday < 7; ++weekday) {
        cellItem(m_grid, 0, 2 * weekday);
        QTableWidgetItem *title = cellItem(m_grid, 0, 2 * weekday + 1);
        title->setText(titles.at(weekday));
        title->setTextAlignment(Qt::AlignCenter);
        title->setFont(font);
    }
}

void CollectionCalendarPage::rebuild()
{
    // The window colour is the background for cleared cells and for day numbers other than
    // today's.
    const QColor window = palette().color(QPalette::Window);
    // Row 0 is skipped here, and writeHeader rewrites it anyway.
    for (int row = 1; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            QTableWidgetItem *item = cellItem(m_grid, row, column);
            item->setText(QString());
            item->setToolTip(QString());
            item->setBackground(window);
        }
    }
    writeHeader();
    const int year = m_yearBox->currentText().toInt();
    const int month = m_monthBox->currentText().toInt();
    // The bare month comes first, so with no database or a failed query the grid still shows day
    // numbers without items. A successful query replaces it.
    m_shown = CollectionCalendarQuery::bareMonth(year, month, m_services.clock.today());
    if (m_services.database) {
        try {
            m_shown =
                CollectionCalendarQuery(*m_services.database, m_services.clock).run(year, month);
        } catch (const StoreError &) {
            // A failed read leaves the month's days without items, and says nothing.
        }
    }
    for (const CalendarDay &day : m_shown.days) {
        // The engine supplies each day's row and columns, and the grid uses them as given.
        QTableWidgetItem *number = cellItem(m_grid, day.row, day.dayColumn());
        // The breaks around the number centre it in a cell aligned at the top; this cell
        // centres it itself, so a large number is not pushed out of a low row.
        number->setText(day.dayText.trimmed());
        number->setTextAlignment(Qt::AlignCenter);
        number->setForeground(day.isToday ? QColor(Qt::red) : QColor(Qt::black));
        number->setBackground(day.isToday ? QColor(Qt::blue) : window);
        // Days without due lines keep the cleared, empty wide cell.
        if (day.hasDueLines()) {
            QTableWidgetItem *items = cellItem(m_grid, day.row, day.itemColumn());
            items->setText(shown(day.itemText));
            items->setToolTip(shown(day.itemText).trimmed());
            items->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
            items->setBackground(QColor(Qt::red));
            items->setForeground(QColor(Qt::black));
        }
    }
    // Applied last, because it sets the font on every day cell just written.
    applyDayFonts();
}

// The day numbers in 23 points, smaller where two digits would not fit the narrow column.
void CollectionCalendarPage::applyDayFonts()
{
    QFont font = m_grid->font();
    font.setPointSize(kDayFontSize);
    // For example, a narrow column 40 px wide gives fitting 26. If 23 pt renders at 31 px, the
    // font becomes 26 px. With a zero-width column, fitting is 0 and the point size stays.
    const int fitting = m_grid->columnWidth(0) * 2 / 3;
    if (fitting > 0 && QFontInfo(font).pixelSize() > fitting)
        font.setPixelSize(fitting);
    for (const CalendarDay &day : m_shown.days) {
        QFont dayFont = font;
        // Only today's number is bold.
        dayFont.setBold(day.isToday);
        cellItem(m_grid, day.row, day.dayColumn())->setFont(dayFont);
    }
}

void CollectionCalendarPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOutCells();
}

// q = (panel width - 7) / 7; a narrow column a quarter of q, a wide one three quarters; the
// title row 30 pixels, the six week rows share the rest but 40.
void CollectionCalendarPage::layOutCells()
{
    m_grid->setGeometry(m_panel->rect());
    // For example, a panel 707 px wide gives q = 100, narrow columns of 25 and wide ones of 75. A
    // panel 640 px high gives week rows of 100.
    const int q = (m_panel->width() - 7) / 7;
    for (int weekday = 0; weekday < 7; ++weekday) {
        m_grid->setColumnWidth(2 * weekday, q / 4);
        m_grid->setColumnWidth(2 * weekday + 1, static_cast<int>(q / 4.0 * 3));
    }
    m_grid->setRowHeight(0, kHeaderHeight);
    const int weekRow = (m_panel->height() - 40) / 6;
    for (int row = 1; row < kRows; ++row)
        m_grid->setRowHeight(row, weekRow);
    // The day-number font depends on the new narrow width.
    applyDayFonts();
}

bool CollectionCalendarPage::fillTrackingMenu(int row, int column)
{
    // Cleared on every call, even when false is returned, so the menu never keeps another cell's
    // entries. The actions it deletes take their connections with them.
    m_menu->clear();
    // Row 0 holds titles and even columns hold day numbers; neither opens a menu.
    if (row <= 0 || column % 2 == 0)
        return false;
    const QTableWidgetItem *items = m_grid->item(row, column);
    if (!items || items->text().isEmpty())
        return false;
    // The day number comes from the narrow cell to the left. It is passed, together with the box
    // texts, to pick the day's entries.
    const QTableWidgetItem *dayCell = m_grid->item(row, column - 1);
    const QString dayText = dayCell ? dayCell->text() : QString();
    // When the confirmation window cannot be opened, entries are still listed but disabled.
    const bool canConfirm = m_windows.canOpen(WindowKind::RepaymentConfirmation);
    int entry = 0;
    for (const TrackingEntry &tracking :
         m_shown.trackingEntries(m_yearBox->currentText(), m_monthBox->currentText(), dayText)) {
        QAction *action = m_menu->addAction(shown(tracking.caption).trimmed());
        action->setObjectName(QStringLiteral("calendarTrackingAction%1").arg(entry++));
        action->setData(tracking.mainId);
        action->setEnabled(canConfirm);
        // The id is copied into the handler, so the handler does not rely on the loop's entry.
        const qint64 loanId = tracking.mainId;
        connect(action, &QAction::triggered, this, [this, loanId] {
            if (m_windows.confirmRepayment(loanId))
                rebuild();
        });
    }
    return true;
}

void CollectionCalendarPage::showTrackingMenu(int row, int column)
{
    // popup() does not block; the chosen action's handler runs later.
    if (fillTrackingMenu(row, column))
        m_menu->popup(QCursor::pos());
}

} // namespace lend
