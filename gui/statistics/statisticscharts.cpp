/*
 * Builds the Qt charts of the statistics page from already computed report rows. Private helpers
 * create a chart with its fonts and bottom legend, make bar sets and amount axes, and attach a
 * series to a pair of axes. Each public function fills bar sets or line series from its rows,
 * attaches them, then rounds the amount axis to nice numbers. The caller owns the returned chart;
 * the series and axes become the chart's, and the bar sets belong to their series.
 */
#include "gui/statistics/statisticscharts.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QDateTimeAxis>
#include <QHorizontalStackedBarSeries>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>

namespace lend {

namespace {

// In points: the charts measure their labels by the point size.
QFont chineseFont(int points, bool bold = false)
{
    QFont font = QApplication::font();
    // Only the family, point size and weight are changed; everything else comes from the
    // application's font.
    font.setFamilies({QStringLiteral("Noto Sans CJK SC")});
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

QChart *newChart(const QString &title)
{
    auto *chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setTitle(title);
    chart->setTitleFont(chineseFont(11, true));
    chart->legend()->setFont(chineseFont(9));
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}

// The same axis may be passed for several series, as liquidityChart does, so an axis is added to
// the chart only when it is not already among that orientation's axes. The fonts are set again on
// each call.
void attach(QChart *chart, QAbstractSeries *series, QAbstractAxis *x, QAbstractAxis *y)
{
    for (QAbstractAxis *axis : {x, y}) {
        axis->setLabelsFont(chineseFont(8));
        axis->setTitleFont(chineseFont(8));
    }
    if (!chart->axes(Qt::Horizontal).contains(x))
        chart->addAxis(x, Qt::AlignBottom);
    if (!chart->axes(Qt::Vertical).contains(y))
        chart->addAxis(y, Qt::AlignLeft);
    // The series goes into the chart before attachAxis, because a series can only attach axes the
    // chart holds.
    chart->addSeries(series);
    series->attachAxis(x);
    series->attachAxis(y);
}

QValueAxis *amountAxis(const QString &title)
{
    auto *axis = new QValueAxis;
    axis->setTitleText(title);
    axis->setLabelFormat(QStringLiteral("%.0f"));
    return axis;
}

QBarSet *barSet(const QString &name, const QColor &colour)
{
    auto *set = new QBarSet(name);
    set->setColor(colour);
    set->setLabelFont(chineseFont(8));
    return set;
}

// Shared across the charts: kPrincipal marks lent principal and the running balance, kOverdue
// marks overdue, owed and outgoing money, and kCollected marks collected and incoming money.
const QColor kPrincipal(52, 101, 164);
const QColor kOverdue(204, 0, 0);
const QColor kInterest(237, 212, 0);
const QColor kCollected(78, 154, 6);
const QColor kCash(117, 80, 123);

} // namespace

QChart *partyChart(const std::vector<PartyBar> &bars, const QString &title,
                   const QString &overdueName)
{
    QChart *chart = newChart(title);
    auto *series = new QBarSeries;
    QBarSet *outstanding = barSet(QStringLiteral("未收回本金"), kPrincipal);
    QBarSet *overdue = barSet(overdueName, kOverdue);
    QStringList names;
    for (const PartyBar &bar : bars) {
        // Each party adds one name and one value to each set, so categories and bars stay matched
        // by index.
        names << bar.name;
        *outstanding << bar.outstanding;
        *overdue << bar.overdue;
    }
    series->append(outstanding);
    series->append(overdue);
    auto *parties = new QBarCategoryAxis;
    parties->append(names);
    // Sixteen names side by side: slanted, they keep their characters.
    parties->setLabelsAngle(-30);
    QValueAxis *amounts = amountAxis(QStringLiteral("金额（元）"));
    attach(chart, series, parties, amounts);
    // Called after attaching, once the axis has taken the data's range, so the rounding widens
    // that range to round ticks.
    amounts->applyNiceNumbers();
    return chart;
}

QChart *fundPlacementChart(const FundPlacement &placement)
{
    QChart *chart = newChart(QStringLiteral("资金分布"));
    auto *series = new QHorizontalStackedBarSeries;
    // Each part becomes its own bar set whose legend shows the amount with two decimals, so 1234.5
    // collected reads "已收回 1234.50".
    const struct
    {
        const char *name;
        double amount;
        QColor colour;
    } parts[] = {
        {"外放未收回", placement.lentOutstanding, kPrincipal},
        {"已收回", placement.collected, kCollected},
        {"拆借未偿还", placement.borrowedOwed, kOverdue},
        {"现金余额", placement.cashAtHand, kCash},
    };
    for (const auto &part : parts) {
        QBarSet *set = barSet(
            QStringLiteral("%1 %2").arg(QString::fromUtf8(part.name)).arg(part.amount, 0, 'f', 2),
            part.colour);
        *set << part.amount;
        series->append(set);
    }
    auto *category = new QBarCategoryAxis;
    category->append(QStringLiteral("资金"));
    QValueAxis *amounts = amountAxis(QStringLiteral("金额（元）"));
    // The amounts go on the horizontal axis and the single category on the vertical one, because
    // the bars lie horizontally.
    attach(chart, series, amounts, category);
    amounts->applyNiceNumbers();
    return chart;
}

QChart *ageingChart(const std::vector<AgeingRow> &rows)
{
    QChart *chart = newChart(QStringLiteral("逾期账龄"));
    auto *series = new QBarSeries;
    QBarSet *principal = barSet(QStringLiteral("未收回本金"), kPrincipal);
    QBarSet *interest = barSet(QStringLiteral("未收回利息"), kInterest);
    const QStringList &captions = AgeingReportQuery::columns().front().codeCaptions;
    QStringList buckets;
    for (const AgeingRow &row : rows) {
        // A bucket's number indexes the first column's captions; QStringList::value gives an empty
        // caption for a number outside the list.
        buckets << captions.value(static_cast<int>(row.bucket));
        *principal << row.principal;
        *interest << row.interest;
    }
    series->append(principal);
    series->append(interest);
    auto *axis = new QBarCategoryAxis;
    axis->append(buckets);
    QValueAxis *amounts = amountAxis(QStringLiteral("金额（元）"));
    attach(chart, series, axis, amounts);
    amounts->applyNiceNumbers();
    return chart;
}

QChart *liquidityChart(const std::vector<LiquidityRow> &rows)
{
    QChart *chart = newChart(QStringLiteral("资金缺口"));
    auto *dates = new QDateTimeAxis;
    dates->setFormat(QStringLiteral("MM-dd"));
    // One tick per row, kept between 2 and 10: one row gives 2 ticks, 30 rows give 10.
    dates->setTickCount(std::clamp(static_cast<int>(rows.size()), 2, 10));
    QValueAxis *amounts = amountAxis(QStringLiteral("金额（元）"));
    const auto line = [](const QString &name, const QColor &colour, int width) {
        auto *series = new QLineSeries;
        series->setName(name);
        QPen pen(colour);
        pen.setWidth(width);
        series->setPen(pen);
        return series;
    };
    QLineSeries *in = line(QStringLiteral("应收借款人"), kCollected, 2);
    QLineSeries *out = line(QStringLiteral("应付拆借人"), kOverdue, 2);
    QLineSeries *running = line(QStringLiteral("累计资金余额"), kPrincipal, 3);
    auto *short_ = new QScatterSeries;
    short_->setName(QStringLiteral("资金不足"));
    short_->setColor(QColor(245, 121, 0));
    short_->setMarkerSize(9);
    // Both bounds start at 0, so the amount axis always includes zero. Low follows only the
    // running balance; high also covers the due-in and due-out amounts.
    double low = 0;
    double high = 0;
    for (const LiquidityRow &row : rows) {
        const qreal x = QDateTime(row.date.toQDate(), QTime(0, 0)).toMSecsSinceEpoch();
        in->append(x, row.dueIn);
        out->append(x, row.dueOut);
        running->append(x, row.running);
        if (row.isShort())
            short_->append(x, row.running);
        low = std::min(low, row.running);
        high = std::max({high, row.running, row.dueIn, row.dueOut});
    }
    for (QAbstractSeries *series :
         std::initializer_list<QAbstractSeries *>{in, out, running, short_})
        attach(chart, series, dates, amounts);
    // With running values down to -300 and amounts up to 500 the range is -300..500; with no rows
    // or all zeros it is 0..1, so it never collapses to a single value.
    amounts->setRange(low, high > low ? high : low + 1);
    amounts->applyNiceNumbers();
    if (!rows.empty()) {
        const QDateTime first(rows.front().date.toQDate(), QTime(0, 0));
        const QDateTime last(rows.back().date.toQDate(), QTime(0, 0));
        // Nothing is set for no rows; a single day, or a last day not after the first, gets a
        // one-day range.
        dates->setRange(first, last > first ? last : first.addDays(1));
    }
    return chart;
}

} // namespace lend
