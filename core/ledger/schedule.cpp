/*
 * Implements the Schedule's line list together with the money carried between removing lines and
 * appending new ones. removeLast moves a line's received interest and principal into m_carried and
 * its key into m_removedIds. append pours the carried total into the next open line through
 * applyReceived, and takeCarried empties it for the caller instead. The query methods scan the
 * lines in order.
 */
#include "core/ledger/schedule.h"

#include <algorithm>
#include <utility>

namespace lend {

namespace {

// Applies money to a line the way a part repayment does: interest first, then principal;
// the line is repaid once it has received its whole amount.
double applyReceived(AgreementLine &line, double money)
{
    // Amounts under half a cent count as nothing, and the money is returned untouched.
    const double open = line.amountDue - line.amountRepaid;
    if (money < 0.005 || open < 0.005)
        return money;
    const double applied = std::min(money, open);
    const double interestOpen = line.interestDue - line.interestRepaid.value_or(0);
    // The interest share is capped at the open interest and never negative. For example, 50
    // applied with 30 interest open gives 30 to interest and 20 to principal.
    const double toInterest = std::clamp(applied, 0.0, std::max(interestOpen, 0.0));
    line.interestRepaid = line.interestRepaid.value_or(0) + toInterest;
    line.principalRepaid = line.principalRepaid.value_or(0) + (applied - toInterest);
    line.amountRepaid += applied;
    // Within half a cent of the amount due counts as fully repaid.
    if (line.amountDue - line.amountRepaid < 0.005) {
        line.state = RepaymentState::Repaid;
        line.lateInterestRepaid = 1;
    } else {
        line.state = RepaymentState::PartlyRepaid;
    }
    // The return value is what remains for the next line.
    return money - applied;
}

} // namespace

void Schedule::append(AgreementLine line)
{
    // Only an open line takes carried money; lines already repaid or partly repaid are appended as
    // they are.
    if (!m_carried.isEmpty() && line.state == RepaymentState::NotRepaid) {
        const double left = applyReceived(line, m_carried.total());
        // What is left stays carried; its split no longer matters once applied by rule.
        m_carried = {0, left};
    }
    m_lines.push_back(std::move(line));
}

AgreementLine Schedule::removeLast()
{
    // back() needs at least one line; the caller must not call this on an empty schedule.
    AgreementLine line = std::move(m_lines.back());
    m_lines.pop_back();
    if (line.id)
        m_removedIds.push_back(*line.id);
    // Carried money accumulates, so several removals add together before the next append.
    m_carried.interest += line.interestRepaid.value_or(0);
    m_carried.principal += line.principalRepaid.value_or(0);
    return line;
}

std::vector<AgreementLine> Schedule::removeTailWhile(
    const std::function<bool(const AgreementLine &)> &removable)
{
    std::vector<AgreementLine> removed;
    while (!m_lines.empty() && removable(m_lines.back()))
        removed.push_back(removeLast());
    // Lines are collected from the end, so they are reversed into schedule order.
    std::reverse(removed.begin(), removed.end());
    return removed;
}

std::vector<AgreementLine> Schedule::removeOpenTail()
{
    // Removal stops at the first repaid line counted from the end.
    return removeTailWhile([](const AgreementLine &line) { return !line.isRepaid(); });
}

ReceivedMoney Schedule::takeCarried()
{
    // Returns the carried money and leaves it zero, so it cannot be applied twice.
    return std::exchange(m_carried, ReceivedMoney{});
}

bool Schedule::hasRepaidLine() const
{
    return firstIndexWithState(RepaymentState::Repaid) >= 0;
}

int Schedule::repaidCount() const
{
    return static_cast<int>(std::count_if(m_lines.begin(), m_lines.end(),
                                          [](const AgreementLine &l) { return l.isRepaid(); }));
}

int Schedule::firstIndexWithState(RepaymentState state) const
{
    for (int i = 0; i < count(); ++i)
        if (m_lines[i].state == state)
            return i;
    return -1;
}

int Schedule::lastRepaidIndex() const
{
    for (int i = count() - 1; i >= 0; --i)
        if (m_lines[i].isRepaid())
            return i;
    return -1;
}

} // namespace lend
