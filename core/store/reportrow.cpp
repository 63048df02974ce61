/*
 * Builds the column list shared by both per-party reports. Each amount column is bound to one
 * optional field of ReportRow, and only the name column's field and the title of the
 * collected-principal column vary between the two reports.
 */
#include "core/store/reportrow.h"

namespace lend {

ListColumns<ReportRow> reportColumns(const QString &nameField, const QString &collectedPrincipal)
{
    using Row = ReportRow;
    // Every amount column gets the same 2 decimals, summed footer and width of 90; only its field,
    // title and member differ.
    const auto amount = [](const char *field, const QString &title,
                           std::optional<double> Row::*member) -> ListColumn<Row> {
        return {.field = QString::fromLatin1(field),
                .title = title,
                .kind = ColumnKind::Amount,
                .decimals = 2,
                .footer = ColumnFooter::sum(),
                .width = 90,
                .value = member};
    };
    // The hidden ID column comes first and carries the party key. The principal titles share the
    // prefix 本金| and the interest titles 利息|, and the caller's collectedPrincipal is appended
    // after that prefix.
    return {
        {.field = "ID", .kind = ColumnKind::Integer, .hidden = true, .value = &Row::id},
        {.field = nameField,
         .title = "借款单位/个人",
         .footer = ColumnFooter::count("合计0条"),
         .width = 120,
         .value = &Row::name},
        amount("BJTotal", QStringLiteral("本金|本金总额"), &Row::principalTotal),
        amount("DQBJ", QStringLiteral("本金|到期本金"), &Row::principalFallenDue),
        amount("DQGHBJ", QStringLiteral("本金|") + collectedPrincipal, &Row::principalCollected),
        amount("DQDGHBJ", QStringLiteral("本金|已到期未收回本金"), &Row::principalUncollected),
        amount("BJLift", QStringLiteral("本金|本金余额"), &Row::principalBalance),
        amount("LXTotal", QStringLiteral("利息|利息总额"), &Row::interestTotal),
        amount("DQLX", QStringLiteral("利息|到期利息"), &Row::interestFallenDue),
        amount("DQGHLX", QStringLiteral("利息|到期收回利息"), &Row::interestCollected),
        amount("DQDGHLX", QStringLiteral("利息|已到期未收回利息"), &Row::interestUncollected),
        amount("LXLift", QStringLiteral("利息|利息余额"), &Row::interestBalance),
    };
}

} // namespace lend
