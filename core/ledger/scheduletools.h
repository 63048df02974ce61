// The loan editor's "其他功能": adjusting one line's interest and clearing open lines.
#pragma once

#include "core/ledger/ledgerkind.h"
#include "core/ledger/schedule.h"

#include <optional>

namespace lend {

// "调整应还利息" on the selected line (-1: none selected).
std::optional<QString> adjustInterestRefusal(const Schedule &schedule, int index);
QString adjustInterestPrompt(); // "请输入新的利息金额"
void adjustInterest(AgreementLine &line, double interest);

// "清除所有未归还约定（便于重建约定）": every line after the last repaid one, late interest or not.
QString clearOpenLinesQuestion(LedgerKind kind);
void clearOpenLines(Schedule &schedule);

// "清除所有未归还约定（不包含有延期利息的约定）": stops at the first repaid line or line with late
// interest; a line it stops at that is open and carries less than 0.01 late interest goes too.
QString clearOpenLinesKeepingLateInterestQuestion();
void clearOpenLinesKeepingLateInterest(Schedule &schedule);

} // namespace lend
