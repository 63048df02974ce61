/*
 * Builds the column descriptions and the row sets of the main window's loan list and financing
 * list. Each list has a columns function and a rows function. The columns function gives
 * GridColumn entries: hidden key fields, titled columns with a width and display format, columns
 * with a sum footer, and coded columns that pair stored keys with texts. The rows function turns
 * query rows into a RowSet whose field names run in the same order as the columns. Absent dates
 * and optional values become null QVariants, so their cells stay empty.
 */
#include "gui/mainwin/listcolumns.h"

#include <QDateTime>

namespace lend {

namespace {

// A field the grid carries but does not show, such as the "ID" that row commands read back; title
// and width keep GridColumn's defaults.
GridColumn hidden(const char *field)
{
    GridColumn c;
    c.field = QString::fromLatin1(field);
    c.visible = false;
    return c;
}

// Field names are Latin-1 but titles are read as UTF-8 so the Chinese captions keep their
// characters; with no format given the display format stays empty.
GridColumn column(const char *field, const char *title, int width = 80, const char *format = "")
{
    GridColumn c;
    c.field = QString::fromLatin1(field);
    c.title = QString::fromUtf8(title);
    c.width = width;
    c.displayFormat = QString::fromLatin1(format);
    return c;
}

// Takes the column by value and returns the changed copy, so it can wrap column(...) inline;
// `footerFormat` is the number format of the total.
GridColumn summed(GridColumn c, const char *footerFormat)
{
    c.footer = GridFooter::sum(QString::fromLatin1(footerFormat));
    return c;
}

// Keys and texts are set side by side, each text at the same position as its key, e.g. key "0"
// beside "日" for the loan rate type.
GridColumn coded(GridColumn c, QStringList keys, QStringList texts)
{
    c.keyList = std::move(keys);
    c.pickList = std::move(texts);
    return c;
}

// Only the loan list's "LLType" uses these six keys; the financing list gives its own four.
const QStringList kRateTypeKeys{"0", "1", "2", "3", "4", "5"};

// No value gives a null QVariant; a date without a time gives a QDate; otherwise a QDateTime from
// midnight plus the seconds of the day, e.g. 3600 seconds → 01:00:00.
QVariant dateValue(const std::optional<DateTime> &at)
{
    if (!at)
        return {};
    const Date d = at->date();
    const QDate date(d.year(), d.month(), d.day());
    if (!at->hasTime())
        return date;
    return QDateTime(date, QTime(0, 0).addSecs(at->secondsOfDay()));
}

// An empty optional becomes an invalid QVariant rather than a zero, so the grid leaves the cell
// blank.
template <typename T> QVariant optionalValue(const std::optional<T> &value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

} // namespace

// The bill column's footer is the fixed text "合计" and the client column's footer counts the rows
// with the "0条" format; the amount columns sum into their footers.
QList<GridColumn> loanListColumns()
{
    GridColumn bill = column("BillID", "借贷单号", 110);
    bill.footer = GridFooter::staticText(QStringLiteral("合计"));
    GridColumn client = column("ClientName", "顾客名称", 90);
    client.footer = GridFooter::count(QStringLiteral("0条"));
    return {
        hidden("ID"),
        bill,
        hidden("ClientID"),
        client,
        column("JDStart", "借贷日期", 80, "yyyy-MM-dd"),
        column("JDEnd", "归还截止", 80, "yyyy-MM-dd"),
        summed(column("Total", "贷款金额", 90, "0.0"), "0.0"),
        coded(column("LLType", "利率类型", 60), kRateTypeKeys,
              {QStringLiteral("日"), QStringLiteral("月"), QStringLiteral("季"), QStringLiteral("年"),
               QStringLiteral("10日"), QStringLiteral("15日")}),
        column("LLRate", "利率(%)", 60, "0.0000"),
        hidden("JDStyle"),
        summed(column("YingHTotal", "应还总额", 90, "0.0"), "0.0"),
        summed(column("YiHTotal", "已还金额", 90, "0.0"), "0.0"),
        hidden("DHTotal"),
        column("YDDate", "最近应还|约定日期", 80, "yyyy-MM-dd"),
        summed(column("PayTotal", "最近应还|应归还", 80, "0.0"), "0.0"),
        column("YCGHLXGHStu", "最近应还|逾期利息", 70, "0.00"),
        coded(column("FinStu", "归还状态", 60), {"0", "1"}, {QStringLiteral("未还"), QStringLiteral("已还")}),
        column("YCGHLXTotal", "归还延期利息", 80, "0.00"),
        summed(column("ML", "预估毛利", 80, "0.0"), "0.0"),
        summed(column("MLFin", "实际利润", 80, "0.0"), "0.0"),
        hidden("SalerID"),
        hidden("LinkName"),
        column("Tel", "联系电话", 90),
        column("Mobil", "联系手机", 90),
        column("Address", "联系地址", 120),
        column("UseFor", "贷款用途", 80),
        column("ZJCode", "证件号码", 120),
        column("Industry", "所属行业", 80),
        column("ClientType", "客户性质", 80),
        column("MortgageAssets", "抵债资产", 100),
        column("XYXT", "信用形态", 80),
        column("OcrDate", "登记日期", 80, "yyyy-MM-dd"),
        column("YWJB", "业务经办", 70),
        column("desp", "备注", 120),
        coded(column("SZStu", "放弃标志", 60), {"0", "1"}, {QStringLiteral("正常"), QStringLiteral("已放弃")}),
    };
}

// The field names here must match the columns' field strings, and each appendRow must give its
// values in this same order; a new column needs its name and its value at the same position. The
// names and the values each number 35.
RowSet loanListRows(const std::vector<LoanListRow> &rows)
{
    RowSet set({"ID", "BillID", "ClientID", "ClientName", "JDStart", "JDEnd", "Total", "LLType", "LLRate",
                "JDStyle", "YingHTotal", "YiHTotal", "DHTotal", "YDDate", "PayTotal", "YCGHLXGHStu", "FinStu",
                "YCGHLXTotal", "ML", "MLFin", "SalerID", "LinkName", "Tel", "Mobil", "Address", "UseFor", "ZJCode",
                "Industry", "ClientType", "MortgageAssets", "XYXT", "OcrDate", "YWJB", "desp", "SZStu"});
    // Reserving the row count first avoids regrowth while appending; the size is narrowed to int
    // for RowSet.
    set.reserve(int(rows.size()));
    for (const LoanListRow &r : rows)
        set.appendRow({r.id, r.billId, r.clientId, r.clientName, dateValue(r.startDate), dateValue(r.endDate), r.total,
                       r.rateType, r.rate, r.jdStyle, r.totalDue, r.totalRepaid, r.dhTotal, dateValue(r.dueDate),
                       optionalValue(r.amountDue), optionalValue(r.lateInterestRepaid), r.finishState,
                       optionalValue(r.ycghlxTotal), r.ml, r.mlFin, r.salespersonId, r.linkName, r.tel, r.mobil, r.address,
                       r.purpose, r.idNumber, r.industry, r.clientType, r.collateral, r.creditForm, dateValue(r.enteredAt),
                       r.clerk, r.remark, r.givenUp});
    return set;
}

// Same layout as the loan list, but "LLType" has only four keys and "MainType" shows whether the
// record is "外拆" or "自有".
QList<GridColumn> financingListColumns()
{
    GridColumn bill = column("BillID", "拆借单号", 110);
    bill.footer = GridFooter::staticText(QStringLiteral("合计"));
    GridColumn client = column("ClientName", "拆借人", 90);
    client.footer = GridFooter::count(QStringLiteral("0条"));
    return {
        hidden("ID"),
        bill,
        client,
        coded(column("MainType", "拆借类别", 60), {"0", "1"}, {QStringLiteral("外拆"), QStringLiteral("自有")}),
        hidden("ClientID"),
        column("OcrDate", "登记日期", 80, "yyyy-MM-dd"),
        column("RZStart", "拆借时间", 80, "yyyy-MM-dd"),
        column("RZEnd", "约定归还时间", 90, "yyyy-MM-dd"),
        coded(column("LLType", "计息方式", 60), {"0", "1", "2", "3"},
              {QStringLiteral("日"), QStringLiteral("月"), QStringLiteral("季"), QStringLiteral("年")}),
        column("LLRate", "利率(%)", 60, "0.0000"),
        summed(column("Total", "拆借金额", 90, "0.00"), "0.00"),
        summed(column("YiHTotal", "已归还", 90, "0.00"), "0.00"),
        hidden("RLL"),
        column("YDDate", "最近应付|日期", 80, "yyyy-MM-dd"),
        summed(column("PayTotal", "最近应付|金额", 90, "0.00"), "0.00"),
        hidden("SalerID"),
        coded(column("FinStu", "完成状态", 60), {"0", "1"}, {QStringLiteral("未收完"), QStringLiteral("已收完")}),
        column("YWJB", "业务经办", 70),
        column("Desp", "备注", 120),
        column("Address", "联系地址", 120),
        column("LinkName", "联系人", 70),
        column("Tel", "联系电话", 90),
        column("Mobil", "手机号码", 90),
    };
}

// Same ordering rule as loanListRows: 23 field names, and 23 values per row in that order. The
// hidden "RLL" field is filled from the row's dailyRate, and a missing mainType leaves its cell
// empty.
RowSet financingListRows(const std::vector<FinancingListRow> &rows)
{
    RowSet set({"ID", "BillID", "ClientName", "MainType", "ClientID", "OcrDate", "RZStart", "RZEnd", "LLType",
                "LLRate", "Total", "YiHTotal", "RLL", "YDDate", "PayTotal", "SalerID", "FinStu", "YWJB", "Desp",
                "Address", "LinkName", "Tel", "Mobil"});
    set.reserve(int(rows.size()));
    for (const FinancingListRow &r : rows)
        set.appendRow({r.id, r.billId, r.clientName, optionalValue(r.mainType), r.clientId, dateValue(r.enteredAt),
                       dateValue(r.startDate), dateValue(r.endDate), r.rateType, r.rate, r.total, r.totalRepaid, r.dailyRate,
                       dateValue(r.dueDate), optionalValue(r.amountDue), r.salespersonId, r.finishState, r.clerk, r.remark,
                       r.address, r.linkName, r.tel, r.mobil});
    return set;
}

} // namespace lend
