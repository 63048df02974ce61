/*
 * Implements the recording opener declared in the header. Each request is first checked against
 * the kinds the test made unavailable, then appended to the call log, and then passed to the
 * handler for its kind, whose answer becomes the result. Picks take the same path and then hand
 * out the answer the test queued.
 */
#include "recordingwindowopener.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace lend::test {

void RecordingWindowOpener::onOpen(WindowKind kind,
                                   std::function<bool(std::optional<qint64>)> handler)
{
    // Registering a second handler for the same kind replaces the first.
    m_handlers[kind] = std::move(handler);
}

qsizetype RecordingWindowOpener::count(WindowKind kind) const
{
    // Counts entries in the call log, so a kind opened twice counts twice.
    return std::count_if(m_calls.cbegin(), m_calls.cend(),
                         [kind](const Call &c) { return c.kind == kind; });
}

bool RecordingWindowOpener::open(WindowKind kind, std::optional<qint64> id)
{
    // The windows call the opener only for kinds it can open; anything else is their fault.
    if (!canOpen(kind))
        throw std::logic_error("RecordingWindowOpener: a window was opened that cannot be opened");
    // The call is logged before its handler runs, so any window the handler opens is logged after
    // this one.
    m_calls.append({kind, id});
    const auto handler = m_handlers.find(kind);
    // With no handler registered the answer is false, which an editor reads as closed without
    // saving.
    return handler != m_handlers.end() && handler->second(id);
}

std::optional<ChosenParty> RecordingWindowOpener::pick(WindowKind kind)
{
    open(kind);
    // The queued answer is handed out once and then cleared, so a second pick without a new
    // answerPick gives nullopt.
    return std::exchange(m_pick, std::nullopt);
}

} // namespace lend::test
