// The steps both editor sessions take alike: loading a record (or starting a new one with its
// bill number) and the three line commands, each with its refusal, dialog and question.
#pragma once

#include "core/ledger/linecommands.h"
#include "core/ledger/records.h"
#include "core/services/editorprompts.h"
#include "core/store/storeerror.h"

#include <functional>
#include <optional>

namespace lend {

using AskAgreementLine = std::function<std::optional<LineDialogResult>(const LineDialogInput &)>;

QString readFailedMessage();   // "读取数据发生错误！"
QString billIdFailedMessage(); // "单号生成过程中，发生数据读取错误！"

// open's loading: the saved record, or a new one numbered by nextBillId() (a failing number
// query leaves the number empty after its message). False when the record cannot be read.
template <typename Record, typename Store>
bool loadOrStartRecord(Store &store, qint64 id, Record &record, bool &isNew, EditorPrompts &prompts)
{
    std::optional<Record> loaded;
    try {
        loaded = store.load(id);
    } catch (const StoreError &) {
        prompts.message(readFailedMessage());
        return false;
    }
    isNew = !loaded;
    if (loaded) {
        record = std::move(*loaded);
        return true;
    }
    record = store.newRecord();
    try {
        record.header.billId = store.nextBillId();
    } catch (const StoreError &) {
        prompts.message(billIdFailedMessage());
    }
    return true;
}

// "增加", "修改" and "删除" on the last line; the first two return the end date they leave.
Date addLineStep(LedgerKind kind, const PlanTerms &terms, Schedule &schedule, Date end,
                 const AskAgreementLine &ask);
Date editLastLineStep(LedgerKind kind, const PlanTerms &terms, Schedule &schedule, Date end,
                      const AskAgreementLine &ask, EditorPrompts &prompts);
void deleteLastLineStep(LedgerKind kind, Schedule &schedule, EditorPrompts &prompts);

} // namespace lend
