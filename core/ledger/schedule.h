// The ordered agreement lines of one record as an editor holds them before saving.
// Lines are kept in key order: saved lines as loaded, new lines after them.
#pragma once

#include "core/ledger/agreementline.h"

#include <vector>

namespace lend {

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

    void append(AgreementLine line) { m_lines.push_back(std::move(line)); }
    // Removes the last line; a saved one is remembered so the save deletes it.
    AgreementLine removeLast();
    // Removes the lines after the last repaid one (all lines when none is repaid) and
    // returns them in schedule order.
    std::vector<AgreementLine> removeOpenTail();

    bool hasRepaidLine() const;
    int repaidCount() const;
    // Index of the first line in the given state, or -1.
    int firstIndexWithState(int state) const;
    // Index of the last repaid line, or -1.
    int lastRepaidIndex() const;

    // Keys of saved lines removed since loading; the save deletes them.
    const std::vector<qint64> &removedIds() const { return m_removedIds; }
    void clearRemovedIds() { m_removedIds.clear(); }

private:
    std::vector<AgreementLine> m_lines;
    std::vector<qint64> m_removedIds;
};

} // namespace lend
