// The options that name a repayment plan and answer the plan dialog: --plan, --rate-type,
// --period and --count, shared by the calculator and the commands that create loans and
// financing records.
#pragma once

#include "cli/arguments.h"
#include "core/ledger/financingplans.h"
#include "core/ledger/loanplans.h"
#include "core/ledger/ratetype.h"
#include "core/ledger/scheduleparams.h"

#include <optional>
#include <variant>

namespace lend::cli {

// Option values for rate types and plan periods, in the order of their codes (0 = day).
QStringList rateTypeNames();
QString rateTypeDetails();

struct PlanEntry
{
    QString name;
    std::variant<LoanPlan, FinancingPlan> plan;

    bool isFinancing() const { return std::holds_alternative<FinancingPlan>(plan); }
};

// Every plan: the loan plans, then the financing plans ("fin-...").
QList<PlanEntry> planEntries();
QStringList planNames(const QList<PlanEntry> &entries);
QList<PlanEntry> loanPlanEntries();
QList<PlanEntry> financingPlanEntries();
// "PLAN 为还款方式（按钮）：" and one line per plan with its button caption.
QString planDetails(const QList<PlanEntry> &entries);

// The dialog's choices given on the command line; what is absent keeps the dialog's default.
struct DialogChoices
{
    std::optional<RateType> period;
    std::optional<int> count;

    static DialogChoices read(const Arguments &args); // --period, --count
};

// The dialog's starting state with the choices applied. A period the plan fixes (the annuity's
// month) cannot be changed: a usage error.
ScheduleParams applyChoices(ScheduleParams params, const DialogChoices &choices);

} // namespace lend::cli
