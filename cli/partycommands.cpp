/*
 * Defines the "customer add" and "provider add" commands, which read a new party's options into an
 * input record, add it through CustomerStore or ProviderStore and print the result. Each handler
 * gathers every option first, then opens a LedgerSession and calls the store's add. The resulting
 * AddOutcome goes to writeAdded, which prints either the refusal or the new ID followed by the
 * command's own fields. partyCommands() bundles both handlers with their synopsis, help and option
 * definitions for the command table.
 */
#include "cli/partycommands.h"

#include "cli/ledgersession.h"
#include "core/store/customerstore.h"
#include "core/store/providerstore.h"

namespace lend::cli {

namespace {

// Gives an empty QString when the option is absent, so unset contact fields are stored as empty
// text rather than read with args.text.
QString optionalText(const Arguments &args, const QString &name)
{
    return args.isSet(name) ? args.text(name) : QString();
}

// The value args.choice picks is converted straight to FundSource, so this order must match the
// enum's: "outside" first, then "own".
QStringList fundSourceNames()
{
    return {QStringLiteral("outside"), QStringLiteral("own")}; // in the order of MainType
}

// What was added: {"ID":..,"Name":..,"Code":..}, or a line and the fields for people; a refusal
// is printed instead.
int writeAdded(const Context &context, Format format, const AddOutcome &outcome,
               const QList<Field> &fields, const QString &done)
{
    // A refused add prints only the refusal and returns refuse's exit status; outcome.id is
    // dereferenced below only after added() holds.
    if (!outcome.added())
        return refuse(context, format, {outcome.refusal});
    // The ID always comes first, so both JSON and table output begin with it, followed by the
    // caller's fields in their given order.
    QList<Field> all{{QStringLiteral("ID"), QStringLiteral("ID"), Cell::integer(*outcome.id)}};
    all << fields;
    if (format == Format::Json) {
        context.out() << jsonFields(all) << '\n';
    } else {
        // The table form prints the done line above the fields; JSON carries no such line, so its
        // output is just the object.
        context.out() << done << '\n';
        writeFields(context.out(), all);
    }
    return ExitSuccess;
}

int runCustomerAdd(const Arguments &args, const Context &context)
{
    CustomerInput input;
    input.name = args.text(QStringLiteral("name"));
    input.mobile = optionalText(args, QStringLiteral("mobile"));
    input.tel = optionalText(args, QStringLiteral("tel"));
    input.address = optionalText(args, QStringLiteral("address"));
    input.idNumber = optionalText(args, QStringLiteral("id-number"));
    input.linkName = optionalText(args, QStringLiteral("link-name"));
    // Every option is read before the LedgerSession is created, so an error in reading them comes
    // before the database is touched.
    const Format format = formatOf(args);

    LedgerSession session(context);
    CustomerStore customers(session.db());
    const AddOutcome outcome = customers.add(input);
    // The code shown is the one the store returned in the outcome, not anything given on the
    // command line; the input carries no code.
    return writeAdded(
        context, format, outcome,
        {{QStringLiteral("Name"), QStringLiteral("客户名称"), Cell::text(input.name)},
         {QStringLiteral("Code"), QStringLiteral("客户简码"), Cell::text(outcome.code)}},
        QStringLiteral("已新增客户。"));
}

int runProviderAdd(const Arguments &args, const Context &context)
{
    ProviderInput input;
    input.name = args.text(QStringLiteral("name"));
    // Without --class, input.source keeps ProviderInput's own default, and that value is what the
    // MainType field reports.
    if (args.isSet(QStringLiteral("class")))
        input.source = FundSource(args.choice(QStringLiteral("class"), fundSourceNames()));
    input.mobile = optionalText(args, QStringLiteral("mobile"));
    input.bankNo = optionalText(args, QStringLiteral("bank-no"));
    const Format format = formatOf(args);

    LedgerSession session(context);
    ProviderStore providers(session.db());
    const AddOutcome outcome = providers.add(input);
    // MainType is printed as the enum's integer with its caption, e.g. 0 with the caption for
    // "outside", given fundSourceNames' order.
    const int source = static_cast<int>(input.source);
    // Provider output uses the keys ClientName and ClientCode where customer output uses Name and
    // Code.
    return writeAdded(
        context, format, outcome,
        {{QStringLiteral("ClientName"), QStringLiteral("拆借人名称"), Cell::text(input.name)},
         {QStringLiteral("ClientCode"), QStringLiteral("拆借人简码"), Cell::text(outcome.code)},
         {QStringLiteral("MainType"), QStringLiteral("融资类别"),
          Cell::integer(source, fundSourceCaption(input.source))}},
        QStringLiteral("已新增拆借人。"));
}

} // namespace

// The two commands are returned in this order, customer first; their run members point at the
// handlers above.
QList<Command> partyCommands()
{
    Command customer;
    customer.name = QStringLiteral("customer add");
    customer.synopsis = QStringLiteral("--name NAME [--mobile M] [--tel T] [--address A] "
                                       "[--id-number N] [--link-name L] [--format table|json]");
    customer.summary = QStringLiteral("新增客户（客户简码取名称的拼音首字母）");
    // The exit status 1 promised here is whatever refuse returns when the store refuses a
    // duplicate name.
    customer.details = QStringLiteral("客户名称不能与已有的名称相同；被拒绝时退出状态为 1。");
    customer.options = {
        {QStringLiteral("name"), QStringLiteral("NAME"), QStringLiteral("客户名称")},
        {QStringLiteral("mobile"), QStringLiteral("M"), QStringLiteral("联系手机")},
        {QStringLiteral("tel"), QStringLiteral("T"), QStringLiteral("联系电话")},
        {QStringLiteral("address"), QStringLiteral("A"), QStringLiteral("联系地址")},
        {QStringLiteral("id-number"), QStringLiteral("N"), QStringLiteral("身份证号")},
        {QStringLiteral("link-name"), QStringLiteral("L"), QStringLiteral("联系人")},
        formatOption(),
    };
    customer.run = runCustomerAdd;

    Command provider;
    provider.name = QStringLiteral("provider add");
    provider.synopsis =
        QStringLiteral("--name NAME [--class own|outside] [--mobile M] [--bank-no B] "
                       "[--format table|json]");
    provider.summary = QStringLiteral("新增拆借人（资金来源）");
    provider.details = QStringLiteral(
        "--class 为融资类别：outside 外拆（默认，向外拆借的资金），own 自有（自有资金）。\n"
        "新增的拆借人不属于任何分类，在拆借人档案的“全部”下列出。\n"
        "拆借人名称不能与已有的名称相同；被拒绝时退出状态为 1。");
    provider.options = {
        {QStringLiteral("name"), QStringLiteral("NAME"), QStringLiteral("拆借人名称")},
        {QStringLiteral("class"), QStringLiteral("CLASS"),
         QStringLiteral("融资类别：own 或 outside")},
        {QStringLiteral("mobile"), QStringLiteral("M"), QStringLiteral("手机号码")},
        {QStringLiteral("bank-no"), QStringLiteral("B"), QStringLiteral("银行帐号")},
        formatOption(),
    };
    provider.run = runProviderAdd;

    return {customer, provider};
}

} // namespace lend::cli
