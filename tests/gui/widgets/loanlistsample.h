// A small loan list for grid, export and print tests: hidden columns, two-level titles, a
// code column, display formats, and footers of each kind.
#pragma once

#include "gui/widgets/gridcolumn.h"
#include "gui/widgets/rowset.h"

#include <QDate>

namespace lend::sample {

// ID comes first and is not visible, so model column 0 holds each record's ID. A "|" splits a
// title into an upper and a lower line, so YDDate and PayTotal share the upper title "最近应还".
// LLType shows the pickList entry at the position of its code in keyList.
inline QList<GridColumn> loanColumns()
{
    return {
        {.field = "ID", .width = 40, .visible = false},
        {.field = "BillID",
         .title = "借贷单号",
         .width = 110,
         .footer = GridFooter::staticText("合计")},
        {.field = "ClientName",
         .title = "顾客名称",
         .width = 90,
         .footer = GridFooter::count("0条")},
        {.field = "JDStart", .title = "借贷日期", .width = 80, .displayFormat = "yyyy-MM-dd"},
        {.field = "Total",
         .title = "贷款金额",
         .width = 90,
         .displayFormat = "0.0",
         .footer = GridFooter::sum("0.0")},
        {.field = "LLType",
         .title = "利率类型",
         .width = 60,
         .keyList = {"0", "1", "2", "3", "4", "5"},
         .pickList = {"日", "月", "季", "年", "10日", "15日"}},
        {.field = "LLRate", .title = "利率(%)", .width = 60, .displayFormat = "0.0000"},
        {.field = "YDDate", .title = "最近应还|约定日期", .width = 80, .displayFormat = "yy-MM-dd"},
        {.field = "PayTotal",
         .title = "最近应还|应归还",
         .width = 90,
         .displayFormat = "0.00",
         .footer = GridFooter::sum("0.00")},
        {.field = "SortIdx", .title = "期次", .width = 50, .displayFormat = "第0期"},
        {.field = "ZJCode", .title = "证件号码", .width = 140},
    };
}

inline RowSet loanRows()
{
    // The RowSet's field list must name every column's field; the grid rejects rows that lack one.
    RowSet rows({"ID", "BillID", "ClientName", "JDStart", "Total", "LLType", "LLRate", "YDDate",
                 "PayTotal", "SortIdx", "ZJCode"});
    // Row 1 has a two-place PayTotal and an ordinary ID number.
    rows.appendRow({1, "D202403050001", "张三", QDate(2024, 3, 5), 10000.0, 1, 1.5,
                    QDate(2024, 4, 5), 1150.25, 2, "110101199003077777"});
    // Row 2 has NULL YDDate and PayTotal, LLType code 0, and a ZJCode with an apostrophe and a
    // percent sign.
    rows.appendRow({2, "D202403060001", "李四", QDate(2024, 3, 6), 5000.5, 0, 0.05, QVariant(),
                    QVariant(), 1, "O'Brien 100%"});
    // Row 3's LLType 9 is not in keyList, and its ZJCode is NULL.
    rows.appendRow({3, "D202402010002", "王五", QDate(2024, 2, 1), 20000.0, 9, 2.0,
                    QDate(2024, 3, 1), 2100.0, 3, QVariant()});
    // Row 4's Total of 800.25 tests rounding under the "0.0" format.
    rows.appendRow({4, "D202401150001", "张三丰", QDate(2024, 1, 15), 800.25, 3, 12.0,
                    QDate(2025, 1, 15), 896.28, 1, "330102198512120011"});
    return rows;
}

} // namespace lend::sample
