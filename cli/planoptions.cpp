/*
 * Turns the plan and rate-type names into option values, help text and schedule parameters for the
 * commands that choose a repayment plan. planEntries pairs each option name with a LoanPlan or
 * FinancingPlan value; planNames and planDetails build the accepted names and help lines from the
 * same list. DialogChoices::read collects --period and --count, and applyChoices then lays them
 * over a plan's starting ScheduleParams, refusing to change a locked period.
 */
#include "cli/planoptions.h"

#include "cli/sharedoptions.h"

namespace lend::cli {

namespace {

// The button caption on one line (the financing captions break over three).
QString planCaption(const PlanEntry &entry)
{
    // The variant is read with std::get on the alternative isFinancing() reports, so the wrong get
    // cannot be reached.
    QString caption =
        entry.isFinancing()
            ? QStringLiteral("融资：") + financingPlanCaption(std::get<FinancingPlan>(entry.plan))
            : loanPlanCaption(std::get<LoanPlan>(entry.plan));
    // Only carriage returns are deleted; every other character of the caption stays.
    return caption.remove(u'\r');
}

} // namespace

QStringList rateTypeNames()
{
    // The index of a name in this list is its rate-type code: read passes it to rateTypeFromCode
    // and applyChoices indexes back with rateTypeCode, so reordering breaks both.
    return {QStringLiteral("day"),  QStringLiteral("month"),  QStringLiteral("quarter"),
            QStringLiteral("year"), QStringLiteral("10days"), QStringLiteral("15days")};
}

QString rateTypeDetails()
{
    return QStringLiteral("T 为利率类别或周期：%1").arg(rateTypeNames().join(QStringLiteral(", ")));
}

QList<PlanEntry> planEntries()
{
    // Loan plans come before financing plans, which keeps the "fin-" names at the end of lists and
    // help.
    return loanPlanEntries() + financingPlanEntries();
}

QList<PlanEntry> loanPlanEntries()
{
    return {
        {QStringLiteral("lump-sum"), LoanPlan::LumpSum},
        {QStringLiteral("interest-first"), LoanPlan::InterestFirst},
        {QStringLiteral("equal-principal"), LoanPlan::EqualPrincipal},
        {QStringLiteral("equal-principal-advance"), LoanPlan::EqualPrincipalAdvance},
        {QStringLiteral("annuity"), LoanPlan::Annuity},
        {QStringLiteral("periodic-interest"), LoanPlan::PeriodicInterest},
        {QStringLiteral("periodic-interest-advance"), LoanPlan::PeriodicInterestAdvance},
    };
}

QList<PlanEntry> financingPlanEntries()
{
    return {
        {QStringLiteral("fin-lump-sum"), FinancingPlan::LumpSum},
        {QStringLiteral("fin-periodic-interest"), FinancingPlan::PeriodicInterest},
        {QStringLiteral("fin-periodic-interest-advance"), FinancingPlan::PeriodicInterestAdvance},
    };
}

QStringList planNames(const QList<PlanEntry> &entries)
{
    QStringList names;
    for (const PlanEntry &entry : entries)
        names << entry.name;
    return names;
}

QString planDetails(const QList<PlanEntry> &entries)
{
    QStringList lines{QStringLiteral("PLAN 为还款方式（按钮）：")};
    // leftJustified(30) pads without truncating; the longest name,
    // "fin-periodic-interest-advance", is 29 characters, so every caption starts in the same
    // column.
    for (const PlanEntry &entry : entries)
        lines << QStringLiteral("  %1  %2").arg(entry.name.leftJustified(30), planCaption(entry));
    lines << rateTypeDetails();
    return lines.join(u'\n');
}

DialogChoices DialogChoices::read(const Arguments &args)
{
    DialogChoices choices;
    const QString &period = periodOption().name;
    const QString &count = countOption().name;
    // Options left out stay empty optionals, which applyChoices treats as "keep the dialog's
    // value".
    if (args.isSet(period))
        choices.period = rateTypeFromCode(args.choice(period, rateTypeNames()));
    // The count is bounded from 1 to kMaxInstalments by args.integer.
    if (args.isSet(count))
        choices.count = args.integer(count, 1, kMaxInstalments);
    return choices;
}

ScheduleParams applyChoices(ScheduleParams params, const DialogChoices &choices)
{
    if (choices.period) {
        // A locked period still accepts the same value: if the plan is fixed to month, "--period
        // month" passes and "--period day" throws naming "month".
        if (params.periodLocked && *choices.period != params.period)
            throw UsageError(QStringLiteral("该还款方式的周期固定为 %1，不能用 --period 改变")
                                 .arg(rateTypeNames().at(rateTypeCode(params.period))));
        params.period = *choices.period;
    }
    // The count has no lock check; any value read replaces params.count.
    if (choices.count)
        params.count = *choices.count;
    return params;
}

} // namespace lend::cli
