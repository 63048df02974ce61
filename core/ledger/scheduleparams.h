// The parameters a plan asks in the schedule dialog: style, period, count and
// the first date, which is always one proposal period after the base date.
#pragma once

#include "core/common/date.h"
#include "core/ledger/ratetype.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace lend {

enum PlanStyle : int {
    StyleEqualPrincipal = 0,   // "等额本金"
    StyleAnnuity = 1,          // "等额本息"
    StylePeriodicInterest = 2, // "分期付息"
};

enum class Wording { Loan, Financing };

inline constexpr int kMaxInstalments = 999;

struct ScheduleParams
{
    int style = StyleEqualPrincipal;
    RateType period = RateType::Month;
    int count = 0; // 1..999; 0 when nothing is selected
    Date baseDate;
    Wording wording = Wording::Loan;
    bool periodLocked = false;

    Date firstDate() const;
};

// The count the dialog returns for a typed or given number: outside 1..999 nothing is
// selected, which reads back as 0.
int selectableCount(int count);

// Default count: the term divided by the proposal period, halves to the even neighbour.
int defaultInstalmentCount(Date from, Date to, RateType period);

// The dialog's confirm check: a first date more than 30 days before the base date is refused.
std::optional<QString> confirmRefusal(const ScheduleParams &params, Date firstDate);

// The dialog's texts for its wording.
struct ScheduleDialogTexts
{
    QString caption;
    QString styleLabel;
    QString firstDateLabel;
    bool styleEditable = true;
};
ScheduleDialogTexts scheduleDialogTexts(Wording wording);
QStringList planStyleCaptions();

} // namespace lend
