/*
 * Registers the customer list, show, edit and delete commands and the handlers they run. Each
 * handler reads its options first, then opens a LedgerSession and works through CustomerListQuery
 * or CustomerStore. Show, edit and delete load the customer named by the positional ID before
 * anything else, and refuse with the same not-found message when nothing loads. Output goes
 * through customerFields and writeCustomer, so text and JSON carry the same fields in the same
 * order. kFieldOptions links each editable text member to its option name; it both feeds values
 * into runEdit and builds the edit command's option help.
 */
#include "cli/customercommands.h"

#include "cli/ledgersession.h"
#include "cli/listoutput.h"
#include "core/common/pinyin.h"
#include "core/store/customerlistquery.h"
#include "core/store/customerstore.h"

namespace lend::cli {

namespace {

// The option of each text field of the editor, in the editor's tab order.
struct FieldOption
{
    // A pointer to member, so one entry can write the option's text into a Customer in runEdit and
    // can be compared with CustomerTextField::member when building help.
    QString Customer::*member;
    const char *option;
};
// The help loop in customerCommands walks this array in its outer loop, so this order is the order
// of the edit options. An entry whose member is not among customerTextFields gets no option
// definition.
constexpr FieldOption kFieldOptions[] = {
    {&Customer::name, "name"},
    {&Customer::code, "code"},
    {&Customer::shortName, "short-name"},
    {&Customer::city, "city"},
    {&Customer::linkName, "link-name"},
    {&Customer::mobile, "mobile"},
    {&Customer::idNumber, "id-number"},
    {&Customer::tel, "tel"},
    {&Customer::email, "email"},
    {&Customer::fax, "fax"},
    {&Customer::address, "address"},
    {&Customer::postCode, "post-code"},
    {&Customer::homePage, "home-page"},
    {&Customer::bank, "bank"},
    {&Customer::bankNo, "bank-no"},
    {&Customer::legalPerson, "legal-person"},
    {&Customer::capital, "capital"},
    {&Customer::businessScope, "business-scope"},
    {&Customer::remark, "remark"},
};

// args.choice returns a position in this list, and that position is the stored area class: local
// 0, other 1, abroad 2. runList appends "all" as position 3.
QStringList areaNames()
{
    return {QStringLiteral("local"), QStringLiteral("other"), QStringLiteral("abroad")};
}

// As with areaNames, the position returned by args.choice becomes Customer::sex: male 0, female 1,
// organisation 2.
QStringList sexNames()
{
    return {QStringLiteral("male"), QStringLiteral("female"), QStringLiteral("organisation")};
}

// Removes only ASCII spaces, so "a b c" becomes "abc". Full-width spaces stay. The label is taken
// by value, so the caller's string is unchanged.
QString spoken(QString label)
{
    return label.remove(u' ');
}

// Only the first positional is read. A missing positional, "abc" (ok stays false), "0" and "-3"
// (ok but not positive) all raise the same UsageError.
qint64 idOf(const Arguments &args)
{
    bool ok = false;
    const qint64 id = args.positionals().isEmpty() ? 0 : args.positionals().first().toLongLong(&ok);
    if (!ok || id <= 0)
        throw UsageError(QStringLiteral("缺少客户编号 ID（见 lendctl customer list）"));
    return id;
}

QString notFound(qint64 id)
{
    return QStringLiteral("找不到客户：%1").arg(id);
}

// Puts ID first, then the text fields in customerTextFields order. AreaClass is placed right after
// shortName and Sex right after linkName, each as its integer code with a caption.
// QStringList::value gives an empty caption for an out-of-range code, such as area 7, instead of
// failing.
QList<Field> customerFields(const Customer &c)
{
    QList<Field> fields{{QStringLiteral("ID"), QStringLiteral("ID"), Cell::integer(c.id)}};
    for (const CustomerTextField &field : customerTextFields()) {
        fields << Field{field.column, spoken(field.label), Cell::text(c.*field.member)};
        if (field.member == &Customer::shortName)
            fields << Field{
                QStringLiteral("AreaClass"), QStringLiteral("区域类别"),
                Cell::integer(c.areaClass, areaClassEditorCaptions().value(c.areaClass))};
        if (field.member == &Customer::linkName)
            fields << Field{QStringLiteral("Sex"), QStringLiteral("性别"),
                            Cell::integer(c.sex, sexCaptions().value(c.sex))};
    }
    return fields;
}

// In JSON the heading is ignored and a single object with Customer and Contacts is written. In
// text the heading comes first when given, then the fields, then the contacts, which are always
// written as a table.
void writeCustomer(const Context &context, Format format, const CustomerRecord &record,
                   const QString &heading = {})
{
    const ListRows contacts = listRows(
        contactColumns(), std::vector<Contact>(record.contacts.cbegin(), record.contacts.cend()));
    if (format == Format::Json) {
        context.out() << jsonObject({{QStringLiteral("Customer"),
                                      jsonFields(customerFields(record.customer))},
                                     {QStringLiteral("Contacts"), jsonRows(contacts)}})
                      << '\n';
        return;
    }
    if (!heading.isEmpty())
        context.out() << heading << '\n';
    writeFields(context.out(), customerFields(record.customer));
    context.out() << QStringLiteral("其他联系人资料：") << '\n';
    writeList(context.out(), Format::Table, contacts);
}

// The --name text and --area are parsed before the session opens, so a bad option fails before the
// database is touched.
int runList(const Arguments &args, const Context &context)
{
    const Format format = listFormatOf(args);
    CustomerListFilter filter;
    if (args.isSet(QStringLiteral("name")))
        filter.nameOrCode = args.text(QStringLiteral("name"));
    if (args.isSet(QStringLiteral("area"))) {
        const int area = args.choice(QStringLiteral("area"), areaNames() << QStringLiteral("all"));
        // "all" comes back as 3 and leaves filter.areaClass unset, so customers from every area
        // are listed.
        if (area < 3)
            filter.areaClass = area;
    }
    LedgerSession session(context);
    const auto rows = CustomerListQuery(session.db()).run(filter);
    writeList(context.out(), format, listRows(CustomerListQuery::columns(), rows));
    return ExitSuccess;
}

int runShow(const Arguments &args, const Context &context)
{
    const Format format = formatOf(args);
    const qint64 id = idOf(args);
    LedgerSession session(context);
    const std::optional<CustomerRecord> record = CustomerStore(session.db()).load(id);
    if (!record)
        return refuse(context, format, {notFound(id)});
    writeCustomer(context, format, *record);
    return ExitSuccess;
}

// Loads the customer, overlays only the options that were given, and saves. A refused save returns
// before anything is written. On success the record is loaded again, so the output shows what the
// store now holds rather than the in-memory copy.
int runEdit(const Arguments &args, const Context &context)
{
    const Format format = formatOf(args);
    const qint64 id = idOf(args);
    LedgerSession session(context);
    CustomerStore store(session.db());
    std::optional<CustomerRecord> record = store.load(id);
    if (!record)
        return refuse(context, format, {notFound(id)});
    Customer &c = record->customer;
    for (const FieldOption &field : kFieldOptions) {
        if (args.isSet(QLatin1String(field.option)))
            c.*field.member = args.text(QLatin1String(field.option));
    }
    // As in the editor, the code follows a new name unless one is given.
    if (args.isSet(QStringLiteral("name")) && !args.isSet(QStringLiteral("code")))
        c.code = pinyinInitials(c.name);
    if (args.isSet(QStringLiteral("area")))
        c.areaClass = args.choice(QStringLiteral("area"), areaNames());
    if (args.isSet(QStringLiteral("sex")))
        c.sex = args.choice(QStringLiteral("sex"), sexNames());
    // added() is the sign that the save was accepted; otherwise outcome.refusal holds the text
    // shown to the user.
    const AddOutcome outcome = store.save(*record);
    if (!outcome.added())
        return refuse(context, format, {outcome.refusal});
    // The record is dereferenced without a check, on the assumption that a customer that just
    // saved under this id loads again.
    writeCustomer(context, format, *store.load(id), QStringLiteral("已保存客户。"));
    return ExitSuccess;
}

// Loads before removing, both to report a missing ID and to keep the name and contact count, which
// are gone once the row is deleted.
int runDelete(const Arguments &args, const Context &context)
{
    const Format format = formatOf(args);
    const qint64 id = idOf(args);
    LedgerSession session(context);
    CustomerStore store(session.db());
    const std::optional<CustomerRecord> record = store.load(id);
    if (!record)
        return refuse(context, format, {notFound(id)});
    // When the store reports Refused, nothing was deleted and the store's fixed refusal text is
    // shown.
    if (store.remove(id) == CustomerStore::DeleteResult::Refused)
        return refuse(context, format, {CustomerStore::deleteRefusalText()});
    const QList<Field> deleted{
        {QStringLiteral("ID"), QStringLiteral("ID"), Cell::integer(id)},
        {QStringLiteral("Name"), QStringLiteral("客户名称"), Cell::text(record->customer.name)},
        {QStringLiteral("Contacts"), QStringLiteral("删除的联系人"),
         Cell::integer(record->contacts.size())}};
    if (format == Format::Json) {
        context.out() << jsonFields(deleted) << '\n';
    } else {
        context.out() << QStringLiteral("已删除客户及其联系人。") << '\n';
        writeFields(context.out(), deleted);
    }
    return ExitSuccess;
}

} // namespace

// Returns the commands in the order list, show, edit, delete. Show, edit and delete each take
// exactly one positional, the customer ID.
QList<Command> customerCommands()
{
    Command list;
    list.name = QStringLiteral("customer list");
    list.synopsis =
        QStringLiteral("[--name TEXT] [--area local|other|abroad|all] [--format table|csv|json]");
    list.summary = QStringLiteral("客户列表（客户信息管理），按客户简码排序");
    list.details =
        QStringLiteral("--name 为客户名称或简码包含的文字；--area 为区域类别：local "
                       "本市，other 国内其他地区，abroad 境外(含港、澳、台)，all 全部。");
    list.options = {
        {QStringLiteral("name"), QStringLiteral("TEXT"), QStringLiteral("客户名称/简码包含的文字")},
        {QStringLiteral("area"), QStringLiteral("AREA"), QStringLiteral("区域类别")},
        listFormatOption(),
    };
    list.run = runList;

    Command show;
    show.name = QStringLiteral("customer show");
    show.synopsis = QStringLiteral("ID [--format table|json]");
    show.summary = QStringLiteral("显示一个客户的资料及其他联系人");
    show.options = {formatOption()};
    show.maxPositionals = 1;
    show.run = runShow;

    Command edit;
    edit.name = QStringLiteral("customer edit");
    edit.synopsis = QStringLiteral("ID [--name NAME] [--code CODE] [其他字段…] [--area AREA] "
                                   "[--sex SEX] [--format table|json]");
    edit.summary = QStringLiteral("修改客户资料（与客户编辑窗口的规则和提示相同）");
    edit.details = QStringLiteral(
        "改名而不给 --code 时，客户简码取新名称的拼音首字母。\n"
        "--area：local 本省市，other 其他省市，abroad 境外(含港、澳、台)；"
        "--sex：male 男，female 女，organisation 组织。\n"
        "字段长度按 GBK 字节计（一个汉字算两个）；被拒绝时退出状态为 1，什么也不写入。");
    // For each option in kFieldOptions order, finds its text field and uses the field's label,
    // with spaces removed, as the option help.
    for (const FieldOption &field : kFieldOptions) {
        for (const CustomerTextField &textField : customerTextFields()) {
            if (textField.member == field.member)
                edit.options << OptionDef{QLatin1String(field.option), QStringLiteral("TEXT"),
                                          spoken(textField.label)};
        }
    }
    edit.options << OptionDef{QStringLiteral("area"), QStringLiteral("AREA"),
                              QStringLiteral("区域类别")}
                 << OptionDef{QStringLiteral("sex"), QStringLiteral("SEX"), QStringLiteral("性别")}
                 << formatOption();
    edit.maxPositionals = 1;
    edit.run = runEdit;

    Command remove;
    remove.name = QStringLiteral("customer delete");
    remove.synopsis = QStringLiteral("ID [--format table|json]");
    remove.summary = QStringLiteral("删除客户及其联系人（已有借贷合同的客户不能删除）");
    remove.options = {formatOption()};
    remove.maxPositionals = 1;
    remove.run = runDelete;

    return {list, show, edit, remove};
}

} // namespace lend::cli
