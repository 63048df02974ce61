/*
 * Checks CollectionCalendarPage, a month grid whose row 0 holds weekday titles. In the later rows
 * each weekday has a narrow day-number column and a wide column for the instalments due that day.
 * Each test builds its own CollectionServices, whose clock makes 2024-05-11 today, and adds loans
 * to the book where needed. The tests drive the page through its year and month boxes, its
 * buttons, rebuild() and fillTrackingMenu(). The tracking menu opens the repayment confirmation
 * through the recording window opener, and the page rebuilds only when that window reports a save.
 */
#include "gui/collection/collectioncalendarpage.h"
#include "gui/collection/collectionservices.h"

#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace lend;
using namespace lend::test;

namespace {

QString cellText(const QTableWidget *grid, int row, int column)
{
    const QTableWidgetItem *item = grid->item(row, column);
    // A cell with no item reads as empty text, the same as an item with empty text.
    return item ? item->text() : QString();
}

struct Shown
{
    int year;
    int month;
};

Shown shownMonth(QWidget &page)
{
    return {child<QComboBox>(page, "calendarYearBox")->currentText().toInt(),
            child<QComboBox>(page, "calendarMonthBox")->currentText().toInt()};
}

void select(QWidget &page, int year, int month)
{
    // A year the box lacks gives index -1, which clears the selection, so callers must pass years
    // the box offers.
    auto *years = child<QComboBox>(page, "calendarYearBox");
    years->setCurrentIndex(years->findText(QString::number(year)));
    auto *months = child<QComboBox>(page, "calendarMonthBox");
    months->setCurrentIndex(months->findText(QString::number(month)));
}

QStringList captionsOf(const QMenu *menu)
{
    QStringList captions;
    for (const QAction *action : menu->actions())
        captions << action->text();
    return captions;
}

} // namespace

class TestCollectionCalendarPage : public QObject
{
    Q_OBJECT

private slots:
    // Each day number in its week row and weekday column (Sunday first), nothing else below
    // the titles; today's number red and bold on blue only in today's month.
    void daysInTheirCells_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("firstColumn"); // the narrow column of the 1st
        QTest::addColumn<int>("lastDay");
        QTest::addColumn<int>("lastRow");
        QTest::addColumn<int>("lastColumn");
        // Weekday w uses column 2w for the number and 2w+1 for items; 1 Sep 2024 is a Sunday, in
        // column 0, and the 30th is the Monday of row 5, in column 2.
        QTest::newRow("starting on Sunday") << 2024 << 9 << 0 << 30 << 5 << 2;
        // 1 June 2024 is a Saturday, in column 12, so the 30th spills into a sixth row on Sunday,
        // in column 0.
        QTest::newRow("starting on Saturday, six rows") << 2024 << 6 << 12 << 30 << 6 << 0;
        // May 2024 starts on Wednesday, in column 6; the 31st is the Friday of row 5, in column
        // 10, and today, the 11th, is the Saturday of row 2.
        QTest::newRow("today's month") << 2024 << 5 << 6 << 31 << 5 << 10;
        QTest::newRow("February of a common year") << 2023 << 2 << 6 << 28 << 5 << 4;
    }
    void daysInTheirCells()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, firstColumn);
        QFETCH(int, lastDay);
        QFETCH(int, lastRow);
        QFETCH(int, lastColumn);
        CollectionServices s;
        CollectionCalendarPage page(s.services, s.windows);
        select(page, year, month);
        // The refresh click shows the month chosen in the boxes.
        child<QPushButton>(page, "calendarRefreshButton")->click();
        const QTableWidget *grid = page.grid();
        QCOMPARE(cellText(grid, 0, 1), QStringLiteral("星期日"));
        QCOMPARE(cellText(grid, 0, 13), QStringLiteral("星期六"));
        // The narrow column's title is empty; each weekday title stands over its item column.
        QCOMPARE(cellText(grid, 0, 0), QString());
        QCOMPARE(cellText(grid, 1, firstColumn), QStringLiteral("1"));
        QCOMPARE(cellText(grid, lastRow, lastColumn), QString::number(lastDay));

        int numbers = 0;
        for (int row = 1; row < CollectionCalendarPage::kRows; ++row) {
            for (int column = 0; column < CollectionCalendarPage::kColumns; ++column) {
                const QString text = cellText(grid, row, column);
                if (column % 2 == 1) {
                    QCOMPARE(text, QString()); // an empty book has no items
                    continue;
                }
                if (text.isEmpty())
                    continue;
                ++numbers;
                const QTableWidgetItem *item = grid->item(row, column);
                const bool today = year == 2024 && month == 5 && text == QStringLiteral("11");
                QCOMPARE(item->font().bold(), today);
                QCOMPARE(item->background().color(),
                         today ? QColor(Qt::blue) : page.palette().color(QPalette::Window));
                QCOMPARE(item->foreground().color(), today ? QColor(Qt::red) : QColor(Qt::black));
            }
        }
        // The count of non-empty number cells must equal the month's length, which proves no day
        // from a neighbouring month is drawn.
        QCOMPARE(numbers, lastDay);
    }

    // Two lines of one loan and a line of another on one day: one cell, three summary lines and
    // three menu entries; a confirmation that saves rebuilds the calendar.
    void aDayWithSeveralLoans()
    {
        CollectionServices s;
        const qint64 zhang = s.book.add(Customer{.name = "张三"});
        const qint64 li = s.book.add(Customer{.name = "李四"});
        const qint64 first = s.book.add(Loan{.billId = "D1", .client = zhang});
        const qint64 second = s.book.add(Loan{.billId = "D2", .client = li});
        // The line of a given-up loan on the same day must not appear.
        const qint64 givenUp = s.book.add(Loan{.billId = "D3", .client = li, .givenUp = 1});
        s.book.add(LoanLine{.loan = first, .dueDate = "2024-05-14", .principalDue = 1000});
        // This line has 500 principal and 20 interest with 120 repaid, so the cell shows the 400
        // left and the menu the 520 due.
        const qint64 partly = s.book.add(LoanLine{.loan = first,
                                                  .instalment = 2,
                                                  .dueDate = "2024-05-14",
                                                  .principalDue = 500,
                                                  .interestDue = 20,
                                                  .state = 2,
                                                  .amountRepaid = 120});
        s.book.add(LoanLine{.loan = second, .dueDate = "2024-05-14", .principalDue = 300});
        s.book.add(LoanLine{.loan = givenUp, .dueDate = "2024-05-14", .principalDue = 900});
        s.book.add(
            LoanLine{.loan = second, .dueDate = "2024-05-20", .principalDue = 10, .state = 1});

        CollectionCalendarPage page(s.services, s.windows);
        page.rebuild();
        // 14 May 2024 is the Tuesday of the third row.
        const QTableWidget *grid = page.grid();
        // The 3 counts entries, not people: 张三 appears twice, once for each of two lines of one
        // loan.
        QCOMPARE(cellText(grid, 3, 5), QStringLiteral("需跟踪：3个顾客！\n◇张三→1000.00\n"
                                                      "◇张三→400.00\n◇李四→300.00\n"));
        QCOMPARE(grid->item(3, 5)->background().color(), QColor(Qt::red));
        QCOMPARE(cellText(grid, 4, 3), QString()); // the repaid line of the 20th

        // The menu is filled from the item cell at row 3, column 5, and the call returns true when
        // there are entries.
        QVERIFY(page.fillTrackingMenu(3, 5));
        QCOMPARE(captionsOf(page.trackingMenu()),
                 (QStringList{"跟踪>>张三→1000.00", "跟踪>>张三→520.00", "跟踪>>李四→300.00"}));

        // The recorded window sets GHStu = 1 on the partly repaid line and returns true to report
        // a save.
        s.windows.onOpen(WindowKind::RepaymentConfirmation, [&](std::optional<qint64>) {
            s.book.db()
                .prepare(QStringLiteral("UPDATE TDKYDDetail SET GHStu = 1 WHERE ID = ?"))
                .bind(1, partly)
                .exec();
            return true;
        });
        page.trackingMenu()->actions().at(1)->trigger();
        // The window receives the loan's ID, not the line's, so the call holds first.
        QCOMPARE(s.windows.calls(),
                 (QList<RecordingWindowOpener::Call>{{WindowKind::RepaymentConfirmation, first}}));
        // After the save the page rebuilt, and the settled line is gone from the cell.
        QCOMPARE(cellText(grid, 3, 5),
                 QStringLiteral("需跟踪：2个顾客！\n◇张三→1000.00\n◇李四→300.00\n"));

        // Closed without a save: nothing is rebuilt.
        s.windows.onOpen(WindowKind::RepaymentConfirmation, [&](std::optional<qint64>) {
            // Every line changes in the database, but returning false reports no save, so the cell
            // must keep its old text.
            s.book.db().execScript(QStringLiteral("UPDATE TDKYDDetail SET GHStu = 1"));
            return false;
        });
        QVERIFY(page.fillTrackingMenu(3, 5));
        // The menu was refilled from the rebuilt cell, so entry 1 is now 李四's line of the second
        // loan.
        page.trackingMenu()->actions().at(1)->trigger();
        QCOMPARE(s.windows.calls().last(),
                 (RecordingWindowOpener::Call{WindowKind::RepaymentConfirmation, second}));
        QCOMPARE(cellText(grid, 3, 5),
                 QStringLiteral("需跟踪：2个顾客！\n◇张三→1000.00\n◇李四→300.00\n"));
    }

    // Only a day's item cell with items opens the menu; its entries stay disabled while the
    // confirmation cannot open. A click reaches the menu as a person's click does.
    void whichClicksOpenTheMenu()
    {
        CollectionServices s;
        const qint64 zhang = s.book.add(Customer{.name = "张三"});
        const qint64 loan = s.book.add(Loan{.billId = "D1", .client = zhang});
        s.book.add(LoanLine{.loan = loan, .dueDate = "2024-05-14", .principalDue = 1000});
        s.windows.setUnavailable(WindowKind::RepaymentConfirmation);
        CollectionCalendarPage page(s.services, s.windows);
        // The page is shown at a fixed size so the mouse click lands on a laid-out cell.
        page.resize(1000, 700);
        page.show();
        page.rebuild();
        QVERIFY(!page.fillTrackingMenu(3, 4)); // the day number
        QVERIFY(!page.fillTrackingMenu(3, 7)); // the 15th, without items
        QVERIFY(!page.fillTrackingMenu(0, 5)); // the weekday title
        // None of the refused cells may leave entries behind.
        QVERIFY(page.trackingMenu()->actions().isEmpty());

        QTableWidget *grid = page.grid();
        // The click goes to the centre of the 14th's item cell through the viewport, the way a
        // real click arrives.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualItemRect(grid->item(3, 5)).center());
        // The menu opens asynchronously, so QTRY_VERIFY waits for it.
        QTRY_VERIFY(page.trackingMenu()->isVisible());
        QCOMPARE(captionsOf(page.trackingMenu()), QStringList{"跟踪>>张三→1000.00"});
        // setUnavailable above keeps the confirmation from opening, so the entry is disabled.
        QVERIFY(!page.trackingMenu()->actions().first()->isEnabled());
        // Hiding the menu closes its popup before the test goes on.
        page.trackingMenu()->hide();
        QVERIFY(grid->item(3, 5)->toolTip().contains(QStringLiteral("◇张三→1000.00")));
    }

    // "前一月" and "下一月" step over the year's end and stop at the ends of the year box;
    // "本月" comes back to today's month.
    void monthButtons_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("newYear");
        QTest::addColumn<int>("newMonth");
        QTest::newRow("back in the year") << 2024 << 5 << "calendarPreviousButton" << 2024 << 4;
        QTest::newRow("back over New Year") << 2024 << 1 << "calendarPreviousButton" << 2023 << 12;
        QTest::newRow("on over New Year") << 2024 << 12 << "calendarNextButton" << 2025 << 1;
        // 1974 is the first year in the box, so going back from January does not move.
        QTest::newRow("first month of the box")
            << 1974 << 1 << "calendarPreviousButton" << 1974 << 1;
        // 2074 is the last year in the box, so going on from December does not move.
        QTest::newRow("last month of the box") << 2074 << 12 << "calendarNextButton" << 2074 << 12;
        // The clock fixes today in May 2024, whatever month is shown.
        QTest::newRow("this month") << 2030 << 8 << "calendarThisMonthButton" << 2024 << 5;
    }
    void monthButtons()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(QString, button);
        QFETCH(int, newYear);
        QFETCH(int, newMonth);
        CollectionServices s;
        CollectionCalendarPage page(s.services, s.windows);
        select(page, year, month);
        child<QPushButton>(page, qPrintable(button))->click();
        const Shown shown = shownMonth(page);
        QCOMPARE(shown.year, newYear);
        QCOMPARE(shown.month, newMonth);
        // The page's own month must agree with what the boxes show.
        QCOMPARE(page.month().year, newYear);
        QCOMPARE(page.month().month, newMonth);
    }

    // The sizes follow the panel: q = (width - 7) / 7, a quarter and three quarters of it.
    void sizesFollowThePanel()
    {
        CollectionServices s;
        CollectionCalendarPage page(s.services, s.windows);
        for (const QSize size : {QSize(1000, 700), QSize(1407, 900)}) {
            page.resize(size);
            page.show();
            // Processing events lets the resize and show lay the grid out before the sizes are
            // read.
            QApplication::processEvents();
            // Widths are derived from the grid's parent panel, not from the page.
            const QWidget *panel = page.grid()->parentWidget();
            // For example, a 994-pixel panel gives q = 987 / 7 = 141, a narrow column of 141 / 4 =
            // 35 and a wide one of int(105.75) = 105.
            const int q = (panel->width() - 7) / 7;
            QCOMPARE(page.grid()->columnWidth(0), q / 4);
            QCOMPARE(page.grid()->columnWidth(1), int(q / 4.0 * 3));
            QCOMPARE(page.grid()->rowHeight(0), 30);
            // Row 0 keeps 30 pixels, and the six week rows share the panel height less 40.
            QCOMPARE(page.grid()->rowHeight(6), (panel->height() - 40) / 6);
        }
    }
};

QTEST_MAIN(TestCollectionCalendarPage)
#include "tst_collectioncalendarpage.moc"
