/*
 * Free-function versions of the line commands and record loading that report through
 * EditorPrompts. Each line step returns the end date it was given when the command is refused or
 * the dialog is cancelled. Otherwise it returns the date the schedule function gives back.
 */
#include "core/services/editorsteps.h"

namespace lend {

QString readFailedMessage()
{
    return QStringLiteral("读取数据发生错误！");
}

QString billIdFailedMessage()
{
    return QStringLiteral("单号生成过程中，发生数据读取错误！");
}

Date addLineStep(LedgerKind kind, const PlanTerms &terms, Schedule &schedule, Date end,
                 const AskAgreementLine &ask)
{
    const LineProposal proposal = proposeAddLine(kind, terms, schedule);
    // No check on the answered amounts is made here; a non-empty answer is applied as given.
    if (const auto answer = ask(proposal.input))
        return addLine(schedule, proposal.input, *answer, end);
    return end;
}

Date editLastLineStep(LedgerKind kind, const PlanTerms &terms, Schedule &schedule, Date end,
                      const AskAgreementLine &ask, EditorPrompts &prompts)
{
    const LineProposal proposal = proposeEditLastLine(kind, terms, schedule);
    if (proposal.refusal) {
        prompts.message(*proposal.refusal);
        return end;
    }
    if (const auto answer = ask(proposal.input))
        return editLastLine(schedule, proposal.input, *answer, end);
    return end;
}

void deleteLastLineStep(LedgerKind kind, Schedule &schedule, EditorPrompts &prompts)
{
    if (auto refusal = deleteLastLineRefusal(kind, schedule)) {
        prompts.message(*refusal);
        return;
    }
    // The question is asked only after the refusal check passes, and only confirm() returning true
    // deletes the line.
    if (prompts.confirm(deleteLastLineQuestion(kind)))
        deleteLastLine(schedule);
}

} // namespace lend
