// The ordered agreement lines of one record as an editor holds them before saving.
// Lines are kept in key order: saved lines as loaded, new lines after them.
//
// Money received never disappears from a loan's lines: when a partly repaid line is removed
// (a plan replacing the open tail, a clearing entry, an early repayment), what was received
// on it is carried and applied to the next lines appended, interest first, as a part
// repayment would be. The early repayment takes the carried money into its settlement.
#pragma once

#include "core/ledger/agreementline.h"

#include <functional>
#include <vector>

namespace lend {

// Money received on lines that were removed and not yet applied to new lines.
struct ReceivedMoney
{
    double interest = 0;
    double principal = 0;
    double total() const { return interest + principal; }
    bool isEmpty() const { return total() < 0.005; }
    bool operator==(const ReceivedMoney &) const = default;
};

class Schedule
{
public:
    Schedule() = default;
    explicit Schedule(std::vector<AgreementLine> lines) : m_lines(std::move(lines)) {}

    const std::vector<AgreementLine> &lines() const { return m_lines; }
    int count() const { return static_cast<int>(m_lines.size()); }
    bool isEmpty() const { return m_lines.empty(); }
    const AgreementLine &at(int index) const { return m_lines.at(index); }
    AgreementLine &at(int index) { return m_lines.at(index); }
    const AgreementLine &last() const { return m_lines.back(); }
    AgreementLine &last() { return m_lines.back(); }

    // Appends a line; money carried from removed lines is applied to it first.
    void append(AgreementLine line);
    // Removes the last line; a saved one is remembered so the save deletes it, and money
    // received on it is carried.
    AgreementLine removeLast();
    // Removes lines from the end while `removable` holds for the last one; returns them in
    // schedule order.
    std::vector<AgreementLine> removeTailWhile(
        const std::function<bool(const AgreementLine &)> &removable);
    // Removes the lines after the last repaid one (all lines when none is repaid).
    std::vector<AgreementLine> removeOpenTail();

    const ReceivedMoney &carried() const { return m_carried; }
    // Hands the carried money to the caller, which records it elsewhere.
    ReceivedMoney takeCarried();

    bool hasRepaidLine() const;
    int repaidCount() const;
    // Index of the first line in the given state, or -1.
    int firstIndexWithState(RepaymentState state) const;
    // Index of the last repaid line, or -1.
    int lastRepaidIndex() const;

    // Keys of saved lines removed since loading; the save deletes them.
    const std::vector<qint64> &removedIds() const { return m_removedIds; }
    void clearRemovedIds() { m_removedIds.clear(); }

    bool operator==(const Schedule &) const = default;

private:
    std::vector<AgreementLine> m_lines;
    std::vector<qint64> m_removedIds;
    ReceivedMoney m_carried;
};

} // namespace lend
