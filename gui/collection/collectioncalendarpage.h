// The collection calendar page "催款日程": the month grid of 14 × 7 cells (a narrow day-number
// column and a wide column of due items for each weekday, Sunday first, the weekday titles in
// row 0), the year and month boxes with "前一月", "下一月", "本月" and "刷新". A click on a
// day's items opens a menu of that day's loans ("跟踪>>" …), which opens the repayment
// confirmation; the calendar is rebuilt after a save. The month's layout and texts are the
// engine's (CollectionCalendarQuery); every item of a day is in the menu and in the cell's
// tooltip, also when the cell is too small to show them all.
#pragma once

#include "core/store/collectioncalendarquery.h"
#include "gui/services/windowopener.h"
#include "gui/services/windowservices.h"

#include <QWidget>

class QComboBox;
class QMenu;
class QTableWidget;

namespace lend {

class CollectionCalendarPage : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kRows = 7;
    static constexpr int kColumns = 14;

    CollectionCalendarPage(const WindowServices &services, WindowOpener &windows,
                           QWidget *parent = nullptr);

    // The year and month boxes on today's month.
    void selectCurrentMonth();
    // Rebuilds the calendar for the month the boxes show.
    void rebuild();
    void previousMonth();
    void nextMonth();

    QTableWidget *grid() const { return m_grid; }
    QMenu *trackingMenu() const { return m_menu; }
    // The month shown, as the engine laid it out.
    const CalendarMonth &month() const { return m_shown; }
    // Fills the menu for a click on a cell; false (and no menu) for a narrow or empty cell.
    bool fillTrackingMenu(int row, int column);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layOutCells();
    void writeHeader();
    void applyDayFonts();
    void showTrackingMenu(int row, int column);

    const WindowServices &m_services;
    WindowOpener &m_windows;
    QComboBox *m_yearBox;
    QComboBox *m_monthBox;
    QWidget *m_panel;
    QTableWidget *m_grid;
    QMenu *m_menu;
    CalendarMonth m_shown;
};

} // namespace lend
