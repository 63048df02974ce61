/*
 * Opens the program folder's ledger database for a session and reads the options that the loan and
 * financing commands share: the terms of a new record, the BILL word, --format, and the output for
 * a refused operation. The session's members are built in the order the class declares them. The
 * folder check therefore throws before anything is opened, and the database and the attachment
 * files are both built from that folder. When the session ends, its destructor removes attachment
 * copies that no saved row refers to.
 */
#include "cli/ledgersession.h"

#include "cli/planoptions.h"
#include "cli/sharedoptions.h"
#include "core/common/appsettings.h"

namespace lend::cli {

namespace {

// Throws before a Database is built, so a session never exists over a missing file. The message
// names the expected file and points to lendctl init.
DataFolder existingFolder(const QString &programFolder)
{
    DataFolder folder(programFolder);
    if (!folder.databaseExists())
        throw StoreError(
            QStringLiteral("找不到数据库：%1（先运行 lendctl init）").arg(folder.databaseFile()));
    return folder;
}

QStringList formatChoices()
{
    return {QStringLiteral("table"), QStringLiteral("json")};
}

} // namespace

// The initializers follow the declaration order m_context, m_folder, m_db, m_files. m_db and
// m_files both read m_folder, so m_folder must stay declared before them.
LedgerSession::LedgerSession(const Context &context)
    : m_context(context), m_folder(existingFolder(context.programFolder())),
      m_db(m_folder.openExisting(AppSettings::databaseKey())),
      m_files(m_folder.dbFolder(), context.clock())
{
}

LedgerSession::~LedgerSession()
{
    m_files.removeUnreferenced();
}

// Each field comes from its own Arguments getter. Amount and rate pass through the masks the
// editor's boxes use, so the command line accepts the same numbers the window would.
RecordTerms RecordTerms::read(const Arguments &args, NumberMask amountMask, NumberMask rateMask)
{
    RecordTerms terms;
    terms.amount = args.masked(QStringLiteral("amount"), amountMask);
    terms.start = args.date(QStringLiteral("start"));
    terms.end = args.date(QStringLiteral("end"));
    terms.rateType = rateTypeFromCode(args.choice(rateTypeOption().name, rateTypeNames()));
    terms.rate = args.masked(rateOption().name, rateMask);
    return terms;
}

QList<OptionDef> termOptions(const QString &amountTitle, const QString &startTitle)
{
    return {
        {QStringLiteral("amount"), QStringLiteral("A"), amountTitle + QStringLiteral("（元）")},
        {QStringLiteral("start"), QStringLiteral("DATE"),
         startTitle + QStringLiteral(" YYYY-MM-DD")},
        {QStringLiteral("end"), QStringLiteral("DATE"), QStringLiteral("到期日期 YYYY-MM-DD")},
        rateTypeOption(),
        rateOption(),
    };
}

QString billOf(const Arguments &args)
{
    if (args.positionals().isEmpty())
        throw UsageError(QStringLiteral("缺少单号 BILL"));
    return args.positionals().first();
}

QString finishedRecordMessage(const QString &billId)
{
    return QStringLiteral("单据 %1 已经完成，只能查看，不能再修改！").arg(billId);
}

OptionDef formatOption()
{
    return {QStringLiteral("format"), QStringLiteral("FORMAT"),
            QStringLiteral("table（默认）或 json")};
}

// An unset --format is Table. Otherwise the index into formatChoices decides: 0 is table and 1 is
// json.
Format formatOf(const Arguments &args)
{
    if (!args.isSet(QStringLiteral("format")))
        return Format::Table;
    return args.choice(QStringLiteral("format"), formatChoices()) == 0 ? Format::Table
                                                                       : Format::Json;
}

int refuse(const Context &context, Format format, const QStringList &messages,
           const QString &fallback)
{
    // The messages the prompts collected are joined one per line. With none, the fallback is
    // printed, and that text may be empty.
    const QString text = messages.isEmpty() ? fallback : messages.join(u'\n');
    writeMessage(context.out(), format, QStringLiteral("refused"), text);
    return ExitFailure;
}

} // namespace lend::cli
