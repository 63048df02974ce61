/*
 * Turns loan and financing headers, agreement lines, totals and rate figures into Field lists and
 * Rows, and writes a whole record or a single line as text or as JSON. Each Field pairs a key,
 * used as the JSON member name, with a title shown in text output. Loan and financing lines share
 * commonLineFields, with titles chosen by a flag; loans add two late-interest fields. writeRecord
 * and writeLine are the writers the command files call with these lists.
 */
#include "cli/ledgeroutput.h"

#include "core/ledger/ratetype.h"

#include <type_traits>

namespace lend::cli {

namespace {

// Converts a Latin-1 key to QString so the builders below can pass plain literals.
Field field(const char *key, const QString &title, Cell value)
{
    return {QString::fromLatin1(key), title, std::move(value)};
}

Cell dateCell(const DateTime &value)
{
    return Cell::text(value.toIso());
}

// Looks up a caption by the code only when isKnownRateType accepts it; an unknown code gets an
// empty caption instead of an out-of-range access.
Cell rateTypeCell(RateType type)
{
    const int code = rateTypeCode(type);
    const QStringList captions = rateTypeCaptions();
    return Cell::integer(code, isKnownRateType(code) ? captions.at(code) : QString());
}

// Codes outside the caption list show with an empty caption. For example, code 2 against the
// two-entry 待还/已还 list prints the number without a caption.
Cell codeCell(int code, const QStringList &captions)
{
    return Cell::integer(code, code >= 0 && code < captions.size() ? captions.at(code) : QString());
}

// Lets scoped enum values such as FinishState be passed straight to codeCell; they are converted
// to int first.
template <typename Enum>
requires std::is_enum_v<Enum> Cell codeCell(Enum code, const QStringList &captions)
{
    return codeCell(static_cast<int>(code), captions);
}

// Loans have three line states (部分还 is 2), financing only two. A financing line in state 2
// therefore prints with no caption. The keys stay the same for both; only the titles change.
QList<Field> commonLineFields(const AgreementLine &line, bool loan)
{
    const QStringList states =
        loan ? QStringList{QStringLiteral("未还"), QStringLiteral("已还"), QStringLiteral("部分还")}
             : QStringList{QStringLiteral("未还"), QStringLiteral("已还")};
    return {
        field("SortIdx", loan ? QStringLiteral("还贷期次") : QStringLiteral("付息批次"),
              Cell::integer(line.instalment, QStringLiteral("第%1期").arg(line.instalment))),
        field("YDDate", loan ? QStringLiteral("约定归还日期") : QStringLiteral("约定付息日期"),
              dateCell(line.dueDate)),
        field("BJLift", loan ? QStringLiteral("贷款本金") : QStringLiteral("融资本金"),
              Cell::amount(line.principalBefore)),
        field("PayBJ", loan ? QStringLiteral("归还本金") : QStringLiteral("支付本金"),
              Cell::amount(line.principalDue)),
        field("PayLX", loan ? QStringLiteral("归还利息") : QStringLiteral("支付利息"),
              Cell::amount(line.interestDue)),
        field("PayTotal", loan ? QStringLiteral("应还款额") : QStringLiteral("应付金额"),
              Cell::amount(line.amountDue)),
        field("GHStu", loan ? QStringLiteral("归还状态") : QStringLiteral("支付状态"),
              codeCell(line.state, states)),
        field("GHTotal", loan ? QStringLiteral("已还金额") : QStringLiteral("已支付"),
              Cell::amount(line.amountRepaid)),
        field("GHBJ", loan ? QStringLiteral("已还本金") : QStringLiteral("已付本金"),
              Cell::amount(line.principalRepaid)),
        field("GHLX", loan ? QStringLiteral("已还利息") : QStringLiteral("已付利息"),
              Cell::amount(line.interestRepaid)),
    };
}

// Column keys and titles are taken from a default AgreementLine, since they do not depend on
// values. Each line must yield fields in the same order and number, or its cells would not line up
// with the columns.
Rows rowsOf(const Schedule &schedule, QList<Field> (*fieldsOf)(const AgreementLine &))
{
    Rows rows;
    for (const Field &f : fieldsOf(AgreementLine()))
        rows.columns.append({f.key, f.title});
    for (const AgreementLine &line : schedule.lines()) {
        QList<Cell> cells;
        for (const Field &f : fieldsOf(line))
            cells << f.value;
        rows.rows.append(cells);
    }
    return rows;
}

} // namespace

// Fields in header display order; FDJX's two captions describe interest on the remaining principal
// versus tiered interest.
QList<Field> loanHeaderFields(const LoanHeader &h)
{
    return {
        field("ID", QStringLiteral("ID"), Cell::integer(h.id)),
        field("BillID", QStringLiteral("借贷单号"), Cell::text(h.billId)),
        field("ClientID", QStringLiteral("客户ID"), Cell::integer(h.clientId)),
        field("ClientName", QStringLiteral("客户名称"), Cell::text(h.clientName)),
        field("OcrDate", QStringLiteral("登记日期"), dateCell(h.enteredAt)),
        field("JDStart", QStringLiteral("放款日期"), dateCell(h.startDate)),
        field("JDEnd", QStringLiteral("到期日期"), dateCell(h.endDate)),
        field("Total", QStringLiteral("贷款金额"), Cell::amount(h.amount)),
        field("LLType", QStringLiteral("利率类别"), rateTypeCell(h.rateType)),
        field("LLRate", QStringLiteral("利率（%）"), Cell::decimal(h.rate, 5)),
        field("FDJX", QStringLiteral("分档计息"),
              codeCell(h.tieredInterest, {QStringLiteral("不采用-按剩余本金计息"),
                                          QStringLiteral("采用-如10-20W按20W计息")})),
        field("YWJB", QStringLiteral("业务经办"), Cell::text(h.clerk)),
        field("FinStu", QStringLiteral("归还状态"),
              codeCell(h.finishState, {QStringLiteral("待还"), QStringLiteral("已还")})),
    };
}

QList<Field> financingHeaderFields(const FinancingHeader &h)
{
    return {
        field("ID", QStringLiteral("ID"), Cell::integer(h.id)),
        field("BillID", QStringLiteral("融资单号"), Cell::text(h.billId)),
        field("ClientID", QStringLiteral("拆借人ID"), Cell::integer(h.clientId)),
        field("ClientName", QStringLiteral("拆 借 人"), Cell::text(h.clientName)),
        field("OcrDate", QStringLiteral("登记日期"), dateCell(h.enteredAt)),
        field("RZStart", QStringLiteral("融资日期"), dateCell(h.startDate)),
        field("RZEnd", QStringLiteral("到期日期"), dateCell(h.endDate)),
        field("Total", QStringLiteral("融资金额"), Cell::amount(h.amount)),
        field("LLType", QStringLiteral("利率类别"), rateTypeCell(h.rateType)),
        field("LLRate", QStringLiteral("利率（%）"), Cell::decimal(h.rate, 5)),
        field("YWJB", QStringLiteral("业务经办"), Cell::text(h.clerk)),
        field("FinStu", QStringLiteral("支付状态"),
              codeCell(h.finishState, {QStringLiteral("未付"), QStringLiteral("已付")})),
    };
}

// Appends the late-interest amount and its repaid state after the common fields, so loan rows have
// two more columns than financing rows.
QList<Field> loanLineFields(const AgreementLine &line)
{
    return commonLineFields(line, true)
           << field("YCGHLX", QStringLiteral("延期利息"), Cell::amount(line.lateInterest))
           << field("YCGHLXGHStu", QStringLiteral("延期利息归还状态"),
                    codeCell(line.lateInterestRepaid,
                             {QStringLiteral("未还"), QStringLiteral("已还")}));
}

QList<Field> financingLineFields(const AgreementLine &line)
{
    return commonLineFields(line, false);
}

Rows loanLineRows(const Schedule &schedule)
{
    return rowsOf(schedule, loanLineFields);
}

Rows financingLineRows(const Schedule &schedule)
{
    return rowsOf(schedule, financingLineFields);
}

QList<Field> loanTotalFields(const LoanTotals &totals)
{
    return {
        field("YingHTotal", QStringLiteral("应还总额"), Cell::amount(totals.due)),
        field("YiHTotal", QStringLiteral("已还总额"), Cell::amount(totals.repaid)),
        field("DHTotal", QStringLiteral("等待归还"), Cell::amount(totals.waiting)),
    };
}

QList<Field> financingTotalFields(const FinancingTotals &totals)
{
    return {
        field("Total", QStringLiteral("应还本金"), Cell::amount(totals.principal)),
        field("YiHTotal", QStringLiteral("已还本金"), Cell::amount(totals.repaidPrincipal)),
        field("DHTotal", QStringLiteral("等待支付"), Cell::amount(totals.waiting)),
    };
}

// The nominal rate is a two-decimal number, while the effective rate, cap and excess interest use
// amount cells.
QList<Field> rateCheckFields(const RateCheck &check)
{
    return {
        field("annualRate", QStringLiteral("名义年利率（%）"), Cell::decimal(check.annualRate, 2)),
        field("effectiveAnnualRate", QStringLiteral("实际年化利率（%）"),
              Cell::amount(check.effectiveAnnualRate)),
        field("legalCap", QStringLiteral("法定保护上限（%）"), Cell::amount(check.legalCap)),
        field("aboveCap", QStringLiteral("超过上限"),
              Cell::flag(check.aboveCap,
                         check.aboveCap ? QStringLiteral("是") : QStringLiteral("否"))),
        field("interestAboveCap", QStringLiteral("超出上限的利息"),
              Cell::amount(check.interestAboveCap)),
    };
}

QList<Field> financingRateFields(const FinancingRates &rates)
{
    return {
        field("annualRate", QStringLiteral("名义年利率（%）"), Cell::decimal(rates.annualRate, 2)),
        field("effectiveAnnualRate", QStringLiteral("实际年化成本（%）"),
              Cell::amount(rates.effectiveAnnualRate)),
    };
}

// In JSON, header, lines and totals are nested members, each rate field becomes its own top-level
// member, and the warning is not written. In text, blank lines separate the sections; the rates
// section appears only when there are rates, and the warning comes last.
void writeRecord(QTextStream &out, Format format, const QList<Field> &header, const Rows &lines,
                 const QList<Field> &totals, const QList<Field> &rates,
                 const std::optional<QString> &warning)
{
    if (format == Format::Json) {
        QList<QPair<QString, QString>> members{{QStringLiteral("header"), jsonFields(header)},
                                               {QStringLiteral("lines"), jsonArray(lines)},
                                               {QStringLiteral("totals"), jsonFields(totals)}};
        for (const Field &f : rates)
            members.append({f.key, f.value.json()});
        out << jsonObject(members) << '\n';
        return;
    }
    writeFields(out, header);
    out << '\n';
    writeTable(out, lines);
    out << '\n';
    writeFields(out, totals);
    if (!rates.isEmpty()) {
        out << '\n';
        writeFields(out, rates);
    }
    if (warning)
        out << asLines(*warning) << '\n';
}

// In JSON, the line is a nested object and each fact becomes a top-level member. In text, the
// heading and bill are written, then the line as a one-row table whose columns come from the
// line's fields, then the facts as fields.
void writeLine(QTextStream &out, Format format, const QString &heading, const QString &billId,
               const QList<Field> &line, const QList<Field> &facts)
{
    if (format == Format::Json) {
        QList<QPair<QString, QString>> members{{QStringLiteral("bill"), jsonString(billId)},
                                               {QStringLiteral("line"), jsonFields(line)}};
        for (const Field &fact : facts)
            members.append({fact.key, fact.value.json()});
        out << jsonObject(members) << '\n';
        return;
    }
    out << heading << QStringLiteral("：") << billId << '\n';
    Rows rows;
    QList<Cell> cells;
    for (const Field &f : line) {
        rows.columns.append({f.key, f.title});
        cells << f.value;
    }
    rows.rows.append(cells);
    writeTable(out, rows);
    writeFields(out, facts);
}

} // namespace lend::cli
