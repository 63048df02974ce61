// What the loan, financing, customer and provider commands share: the program folder's
// database opened with the key from the settings, the attachment folder the editors need, and
// the prompts of the command line, which answer every question with Yes and collect every
// warning so that a refused operation can print why.
#pragma once

#include "cli/command.h"
#include "cli/output.h"
#include "core/services/attachmentfiles.h"
#include "core/services/prompts.h"
#include "core/store/database.h"
#include "core/store/datafolder.h"

#include <QStringList>

namespace lend::cli {

class CommandLinePrompts final : public Prompts
{
public:
    // A notice refuses nothing, and no one is there to read it before the command ends.
    void information(const QString &) override {}
    // The reason an operation was refused.
    void warning(const QString &text) override { m_messages << text; }
    bool question(const QString &) override { return true; }

    const QStringList &messages() const { return m_messages; }

private:
    QStringList m_messages;
};

class LedgerSession
{
public:
    // Opens DB/ZYDB.dat of the program folder; a missing file is reported as a failure that
    // names it (run "lendctl init" first).
    explicit LedgerSession(const Context &context);
    // Like closing an editor window: attachment copies no saved row refers to are removed.
    ~LedgerSession();

    Database &db() { return m_db; }
    const Clock &clock() const { return m_context.clock(); }
    AttachmentFiles &files() { return m_files; }
    CommandLinePrompts &prompts() { return m_prompts; }

private:
    const Context &m_context;
    DataFolder m_folder;
    Database m_db;
    AttachmentFiles m_files;
    CommandLinePrompts m_prompts;
};

// The terms of a new loan or financing record: --amount, --start, --end, --rate-type, --rate.
struct RecordTerms
{
    double amount = 0;
    Date start;
    Date end;
    RateType rateType = RateType::Day;
    double rate = 0;

    // --amount and --rate as the boxes of the record's editor take them.
    static RecordTerms read(const Arguments &args, NumberMask amountMask, NumberMask rateMask);
};
QList<OptionDef> termOptions(const QString &amountTitle, const QString &startTitle);

// The one positional word BILL of show, repay, pay and early.
QString billOf(const Arguments &args);
// Why an editor operation that showed no message did nothing: the record is finished and
// opens read-only.
QString finishedRecordMessage(const QString &billId);

// --format of these commands: table (default) or json.
OptionDef formatOption();
Format formatOf(const Arguments &args);

// A refused operation: the messages it showed (or `fallback` when it showed none) printed as
// {"refused": ...} or as text; returns ExitFailure.
int refuse(const Context &context, Format format, const QStringList &messages,
           const QString &fallback = QString());

} // namespace lend::cli
