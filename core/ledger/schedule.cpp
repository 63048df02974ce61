#include "core/ledger/schedule.h"

#include <algorithm>

namespace lend {

AgreementLine Schedule::removeLast()
{
    AgreementLine line = std::move(m_lines.back());
    m_lines.pop_back();
    if (line.id)
        m_removedIds.push_back(*line.id);
    return line;
}

std::vector<AgreementLine> Schedule::removeOpenTail()
{
    std::vector<AgreementLine> removed;
    while (!m_lines.empty() && !m_lines.back().isRepaid())
        removed.push_back(removeLast());
    std::reverse(removed.begin(), removed.end());
    return removed;
}

bool Schedule::hasRepaidLine() const
{
    return firstIndexWithState(Repaid) >= 0;
}

int Schedule::repaidCount() const
{
    return static_cast<int>(std::count_if(m_lines.begin(), m_lines.end(),
                                          [](const AgreementLine &l) { return l.isRepaid(); }));
}

int Schedule::firstIndexWithState(int state) const
{
    for (int i = 0; i < count(); ++i)
        if (m_lines[i].ghStu == state)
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
