// Hand editing of a schedule: "增加", "修改" and "删除" always act on the last line, and the
// agreement-line dialog computes the interest and checks the amount.
#pragma once

#include "core/ledger/interestrules.h"
#include "core/ledger/ledgerkind.h"
#include "core/ledger/loanplans.h"
#include "core/ledger/schedule.h"

#include <optional>

namespace lend {

// What the line dialog is opened with.
struct LineDialogInput
{
    bool tiered = false; // the financing ledger never uses tiers
    RateType rateType = RateType::Day;
    DateTime previousDate;
    double rate = 0;
    double principal = 0;
    double loanAmount = 0; // base of the tier bands; 0 for financing
    DateTime proposedDate;
};

// What the user confirmed in it; the interest and amount as read back from their boxes.
struct LineDialogResult
{
    DateTime date;
    double interest = 0;
    double amount = 0;
};

// A proposal for the dialog, or the message that refuses the command.
struct LineProposal
{
    std::optional<QString> refusal;
    LineDialogInput input;
};

// "增加": the principal left after the last line (the amount when there is none), from the
// last line's date (the start), proposed one period later — the loan ledger's proposal period
// of its rate type, the financing ledger always 30 days.
LineProposal proposeAddLine(LedgerKind kind, const PlanTerms &terms, const Schedule &schedule);
// "修改": the last line, if it is still open.
LineProposal proposeEditLastLine(LedgerKind kind, const PlanTerms &terms, const Schedule &schedule);
// "删除": the refusal, if any, and the question asked before deleting.
std::optional<QString> deleteLastLineRefusal(LedgerKind kind, const Schedule &schedule);
QString deleteLastLineQuestion(LedgerKind kind);

// Appends / rewrites the last line with the dialog's answer; returns the end date, moved out to
// the line's date when that is later. Editing clears the line's repayment and late interest.
Date addLine(Schedule &schedule, const LineDialogInput &input, const LineDialogResult &result,
             Date end);
Date editLastLine(Schedule &schedule, const LineDialogInput &input, const LineDialogResult &result,
                  Date end);
void deleteLastLine(Schedule &schedule);

// "修改" and "删除" are disabled while the selected row is repaid (they still act on the last line).
bool lineCommandsEnabledOn(const AgreementLine &selected);

// The dialog's rules.
LineInterest lineDialogInterest(const LineDialogInput &input, DateTime date);
double onlyInterestAmount(double interest);               // "仅利息"
double repayAllAmount(double principal, double interest); // "全部归还"
std::optional<QString> lineDialogConfirmRefusal(double principal, double interest, double amount);

// An amount as its "0.00" box gives it back.
double asShown(double amount);

} // namespace lend
