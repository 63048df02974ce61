// One report of the statistics page: its base date "到期基准时间" (and a name box where the
// report has one) with "统计(&C)" above a grid of the report's rows and its chart, and beside
// them "发送Excel", "打印列表", "保存图表" (and "查看明细"). The page gives each panel the
// function that computes its report; the panel runs it on request, with a progress window for
// long work, and keeps its rows and chart until the next run.
#pragma once

#include "core/common/date.h"
#include "gui/services/windowservices.h"

#include <QWidget>

#include <functional>

class QChart;
class QChartView;
class QDateEdit;
class QHBoxLayout;
class QLineEdit;
class QPainter;
class QPushButton;
class QVBoxLayout;

namespace lend {

class DataGrid;

class ReportPanel : public QWidget
{
    Q_OBJECT
public:
    struct Options
    {
        QString prefix;   // begins every control's object name ("loanReport")
        QString gridName; // the grid's accessible name ("贷款日报")
        bool nameBox = false;
        bool details = false; // "查看明细" and a double-click on a row
        bool sortable = true;
    };
    ReportPanel(const WindowServices &services, const Options &options, QWidget *parent = nullptr);
    ~ReportPanel() override;

    DataGrid *grid() const { return m_grid; }
    Date baseDate() const;
    void setBaseDate(Date date);
    QString nameText() const;
    // The chart shown below the grid; null before the first run.
    QChart *chart() const;
    // A control of the report's own before "统计(&C)" (the liquidity view's range).
    void addControl(QWidget *control);

    // The computation: reads the database and shows its rows through setRows and setChart.
    void setComputation(std::function<void(Database &db)> compute);
    // Runs the computation; a failure shows "读取数据库发生错误！" and leaves the grid empty,
    // a run the user cancelled leaves it empty without a word.
    void recompute();
    // Shows the chart `make` makes; saving and printing make one of their own size with it.
    void setChart(std::function<QChart *()> make);

    // "保存图表": asks for a file and saves the chart as PNG; false when nothing was saved.
    bool saveChart();
    // The chart drawn anew on a picture of `size` pixels; a null picture before the first run.
    QImage chartImage(const QSize &size) const;
    void exportToExcel();
    void printList();

signals:
    // "查看明细" on a row: the name of its party.
    void detailsRequested(const QString &name);

private:
    QPushButton *addButton(const QString &caption, const QString &name);
    void requestDetails();
    // Draws a chart made anew, laid out at `size`, into `target` of the painter.
    void renderChart(QPainter &painter, const QRectF &target, const QSizeF &size) const;

    const WindowServices &m_services;
    Options m_options;
    std::function<void(Database &)> m_compute;
    std::function<QChart *()> m_makeChart;
    QHBoxLayout *m_top;
    QVBoxLayout *m_buttons;
    QDateEdit *m_baseDate;
    QLineEdit *m_name = nullptr;
    DataGrid *m_grid;
    QChartView *m_chartView;
    Date m_computedDate;
};

} // namespace lend
