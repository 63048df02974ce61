// One row of the loan report "贷款日报" (per customer) or of the financing report "拆借日报"
// (per fund provider): principal and interest split into due and not yet due, collected and not
// collected, as of a base date. A sum over no lines is empty and shows as a blank cell.
#pragma once

#include "core/common/date.h"
#include "core/store/listcolumn.h"

#include <QString>
#include <optional>

namespace lend {

struct ReportFilter
{
    Date baseDate; // "到期基准时间": a line is due when its agreed date is on or before it
    QString name;  // part of the name or pinyin code; empty lists everyone
};

struct ReportRow
{
    qint64 id = 0;                        // TBuy.ID or TProvider.ID
    QString name;                         // "借款单位/个人"
    std::optional<double> principalTotal; // 本金总额: Total of the loans (financing records)
    std::optional<double> principalFallenDue;   // 到期本金
    std::optional<double> principalCollected;   // 已收回本金 / 收回本金
    std::optional<double> principalUncollected; // 已到期未收回本金
    std::optional<double> principalBalance;     // 本金余额
    std::optional<double> interestTotal;        // 利息总额
    std::optional<double> interestFallenDue;    // 到期利息
    std::optional<double> interestCollected;    // 到期收回利息
    std::optional<double> interestUncollected;  // 已到期未收回利息
    std::optional<double> interestBalance;      // 利息余额
};

// The columns of both reports: the name under `nameField` ("Name", "ClientName"), then the
// principal and the interest columns, every amount summed in the footer; the collected
// principal is titled `collectedPrincipal` ("已收回本金", "收回本金").
ListColumns<ReportRow> reportColumns(const QString &nameField, const QString &collectedPrincipal);

} // namespace lend
