/*
 * Defines the fund-provider commands that list, show, edit and delete providers, and the class
 * commands that list, add, rename and delete provider classes. Each handler reads its options,
 * opens a LedgerSession, calls ProviderStore, ProviderListQuery or ProviderClassStore, and either
 * refuses with a message or prints fields in table or JSON form. kFieldOptions links Provider's
 * text members to option names, so runEdit can copy given values and providerCommands can build
 * the edit options from the same table. Checks such as "provider exists" or "class exists" run
 * before the store's own call, so a missing record gets its own message.
 */
#include "cli/providercommands.h"

#include "cli/ledgersession.h"
#include "cli/listoutput.h"
#include "core/store/providerclassstore.h"
#include "core/store/providerlistquery.h"
#include "core/store/providerstore.h"

namespace lend::cli {

namespace {

// Pairs a pointer to one of Provider's QString members with the option that edits it; the member
// is applied through .* on a loaded Provider.
struct FieldOption
{
    QString Provider::*member;
    const char *option;
};
// The order here sets the order of the text options in "provider edit" help.
constexpr FieldOption kFieldOptions[] = {
    {&Provider::name, "name"},
    {&Provider::code, "code"},
    {&Provider::tel, "tel"},
    {&Provider::fax, "fax"},
    {&Provider::mobile, "mobile"},
    {&Provider::address, "address"},
    {&Provider::linkName, "link-name"},
    {&Provider::postCode, "post-code"},
    {&Provider::homePage, "home-page"},
    {&Provider::email, "email"},
    {&Provider::taxCode, "tax-code"},
    {&Provider::bank, "bank"},
    {&Provider::bankNo, "bank-no"},
    {&Provider::remark, "remark"},
};

const QString kTypeCode = QStringLiteral("type-code");

QStringList fundSourceNames()
{
    return {QStringLiteral("outside"), QStringLiteral("own")}; // in the order of MainType
}

// Deletes every space from a label, e.g. "A B" becomes "AB", for use as a field caption and option
// help.
QString spoken(QString label)
{
    return label.remove(u' ');
}

// An empty first positional counts as missing, so "" gets the same "缺少" error as no argument.
QString positional(const Arguments &args, const QString &what)
{
    if (args.positionals().isEmpty() || args.positionals().first().isEmpty())
        throw UsageError(QStringLiteral("缺少%1").arg(what));
    return args.positionals().first();
}

qint64 idOf(const Arguments &args)
{
    bool ok = false;
    // toLongLong fails on anything that is not a whole number, so "abc" and "12x" are refused
    // here, and id <= 0 refuses "0" and "-3".
    const qint64 id = positional(args, QStringLiteral("拆借人编号 ID")).toLongLong(&ok);
    if (!ok || id <= 0)
        throw UsageError(QStringLiteral("拆借人编号 ID 应为正整数"));
    return id;
}

QString notFound(qint64 id)
{
    return QStringLiteral("找不到拆借人：%1").arg(id);
}

QString classNotFound(const QString &code)
{
    return QStringLiteral("找不到分类：%1").arg(code);
}

// Fields run ID, TypeCode, then each entry of providerTextFields keyed by its column with the
// spaceless label, and MainType last as code plus caption.
QList<Field> providerFields(const Provider &p)
{
    QList<Field> fields{
        {QStringLiteral("ID"), QStringLiteral("ID"), Cell::integer(p.id)},
        {QStringLiteral("TypeCode"), QStringLiteral("分类"), Cell::text(p.typeCode)}};
    for (const ProviderTextField &field : providerTextFields())
        fields << Field{field.column, spoken(field.label), Cell::text(p.*field.member)};
    fields << Field{QStringLiteral("MainType"), QStringLiteral("融资类别"),
                    Cell::integer(static_cast<int>(p.source), fundSourceCaption(p.source))};
    return fields;
}

void writeFieldsAs(const Context &context, Format format, const QList<Field> &fields,
                   const QString &heading)
{
    if (format == Format::Json) {
        context.out() << jsonFields(fields) << '\n';
        return;
    }
    // An empty heading prints no line, which "provider show" uses; JSON never prints a heading.
    if (!heading.isEmpty())
        context.out() << heading << '\n';
    writeFields(context.out(), fields);
}

int runList(const Arguments &args, const Context &context)
{
    const Format format = listFormatOf(args);
    ProviderListFilter filter;
    // Each filter member is set only when its option is given, so "--type-code ''" sets an empty
    // code, unlike leaving the option out.
    if (args.isSet(kTypeCode))
        filter.typeCode = args.text(kTypeCode);
    if (args.isSet(QStringLiteral("name")))
        filter.nameOrCode = args.text(QStringLiteral("name"));
    LedgerSession session(context);
    // Rows and columns both come from ProviderListQuery, so the column list and row shape stay
    // paired.
    const auto rows = ProviderListQuery(session.db()).run(filter);
    writeList(context.out(), format, listRows(ProviderListQuery::columns(), rows));
    return ExitSuccess;
}

int runShow(const Arguments &args, const Context &context)
{
    const Format format = formatOf(args);
    const qint64 id = idOf(args);
    LedgerSession session(context);
    const std::optional<Provider> provider = ProviderStore(session.db()).load(id);
    // A missing ID is refused with the "找不到拆借人" message and refuse's exit status.
    if (!provider)
        return refuse(context, format, {notFound(id)});
    writeFieldsAs(context, format, providerFields(*provider), QString());
    return ExitSuccess;
}

int runEdit(const Arguments &args, const Context &context)
{
    const Format format = formatOf(args);
    const qint64 id = idOf(args);
    LedgerSession session(context);
    ProviderStore store(session.db());
    std::optional<Provider> provider = store.load(id);
    if (!provider)
        return refuse(context, format, {notFound(id)});
    // Only options actually given overwrite members; everything else keeps the loaded value.
    for (const FieldOption &field : kFieldOptions) {
        if (args.isSet(QLatin1String(field.option)))
            (*provider).*field.member = args.text(QLatin1String(field.option));
    }
    if (args.isSet(QStringLiteral("class")))
        provider->source = FundSource(args.choice(QStringLiteral("class"), fundSourceNames()));
    if (args.isSet(kTypeCode)) {
        // As the class picker offers them: a class without child classes.
        const QString code = args.text(kTypeCode);
        ProviderClassStore classes(session.db());
        // The class must exist first; the loop then refuses any class that is some class's parent,
        // e.g. a root with children.
        if (!classes.find(code))
            return refuse(context, format, {classNotFound(code)});
        for (const ProviderClass &cls : classes.classes()) {
            if (cls.parentCode == code)
                return refuse(context, format, {ProviderClassStore::pickChildText()});
        }
        provider->typeCode = code;
    }
    // The editor leaves an empty code to the name's initials when the name is left.
    if (provider->code.isEmpty())
        provider->code = defaultProviderCode(provider->name);
    // save reports a refusal in the same AddOutcome shape as add; nothing is printed as saved when
    // it refuses.
    const AddOutcome outcome = store.save(*provider);
    if (!outcome.added())
        return refuse(context, format, {outcome.refusal});
    // The output is the provider reloaded after saving, so it shows what the store actually kept.
    writeFieldsAs(context, format, providerFields(*store.load(id)),
                  QStringLiteral("已保存拆借人。"));
    return ExitSuccess;
}

int runDelete(const Arguments &args, const Context &context)
{
    const Format format = formatOf(args);
    const qint64 id = idOf(args);
    LedgerSession session(context);
    ProviderStore store(session.db());
    // Loading first tells "not found" apart from a refused delete and keeps the name for the
    // output after the row is gone.
    const std::optional<Provider> provider = store.load(id);
    if (!provider)
        return refuse(context, format, {notFound(id)});
    // A Refused result, shown to the user as a provider that already has records, prints the
    // store's own text.
    if (store.remove(id) == ProviderStore::DeleteResult::Refused)
        return refuse(context, format, {ProviderStore::deleteRefusalText()});
    writeFieldsAs(
        context, format,
        {{QStringLiteral("ID"), QStringLiteral("ID"), Cell::integer(id)},
         {QStringLiteral("ClientName"), QStringLiteral("拆借人名称"), Cell::text(provider->name)}},
        QStringLiteral("已删除拆借人。"));
    return ExitSuccess;
}

// The class tree ---------------------------------------------------------------------------

QList<Field> classFields(const ProviderClass &cls)
{
    // The keys are the class table's column names as they stand, including nLeveal.
    return {{QStringLiteral("TypeCode"), QStringLiteral("分类编码"), Cell::text(cls.typeCode)},
            {QStringLiteral("TypeName"), QStringLiteral("分类名称"), Cell::text(cls.typeName)},
            {QStringLiteral("ParTypeCode"), QStringLiteral("上级分类"), Cell::text(cls.parentCode)},
            {QStringLiteral("nLeveal"), QStringLiteral("级别"), Cell::integer(cls.level)}};
}

int writeClassOutcome(const Context &context, Format format,
                      const ProviderClassStore::Outcome &outcome, const QString &done)
{
    // outcome.stored is empty on refusal; when it holds a class, that stored class is what gets
    // printed.
    if (!outcome.stored)
        return refuse(context, format, {outcome.refusal});
    writeFieldsAs(context, format, classFields(*outcome.stored), done);
    return ExitSuccess;
}

int runClassList(const Arguments &args, const Context &context)
{
    const Format format = listFormatOf(args);
    LedgerSession session(context);
    const QList<ProviderClass> classes = ProviderClassStore(session.db()).classes();
    writeList(context.out(), format,
              listRows(ProviderClassStore::columns(),
                       std::vector<ProviderClass>(classes.cbegin(), classes.cend())));
    return ExitSuccess;
}

int runClassAdd(const Arguments &args, const Context &context)
{
    const Format format = formatOf(args);
    const QString name = args.text(QStringLiteral("name"));
    LedgerSession session(context);
    ProviderClassStore classes(session.db());
    // Without --parent a root class is added; the parent's existence is checked only on the child
    // path.
    if (!args.isSet(QStringLiteral("parent")))
        return writeClassOutcome(context, format, classes.addRoot(name),
                                 QStringLiteral("已添加根分类。"));
    const QString parent = args.text(QStringLiteral("parent"));
    if (!classes.find(parent))
        return refuse(context, format, {classNotFound(parent)});
    // Whether the parent may take children is left to addChild, whose refusal reaches
    // writeClassOutcome.
    return writeClassOutcome(context, format, classes.addChild(parent, name),
                             QStringLiteral("已添加下级分类。"));
}

int runClassRename(const Arguments &args, const Context &context)
{
    const Format format = formatOf(args);
    const QString code = positional(args, QStringLiteral("分类编码 CODE"));
    const QString name = args.text(QStringLiteral("name"));
    LedgerSession session(context);
    ProviderClassStore classes(session.db());
    if (!classes.find(code))
        return refuse(context, format, {classNotFound(code)});
    return writeClassOutcome(context, format, classes.rename(code, name),
                             QStringLiteral("已修改分类名称。"));
}

int runClassDelete(const Arguments &args, const Context &context)
{
    const Format format = formatOf(args);
    const QString code = positional(args, QStringLiteral("分类编码 CODE"));
    LedgerSession session(context);
    ProviderClassStore classes(session.db());
    // The class is kept in cls so its fields can still be printed after remove succeeds.
    const std::optional<ProviderClass> cls = classes.find(code);
    if (!cls)
        return refuse(context, format, {classNotFound(code)});
    // Each refusal has its own text; only Deleted falls through to the output.
    switch (classes.remove(code)) {
    case ProviderClassStore::DeleteResult::HasChildren:
        return refuse(context, format, {ProviderClassStore::hasChildrenText()});
    case ProviderClassStore::DeleteResult::HasProviders:
        return refuse(context, format, {ProviderClassStore::hasProvidersText()});
    case ProviderClassStore::DeleteResult::Deleted:
        break;
    }
    writeFieldsAs(context, format, classFields(*cls), QStringLiteral("已删除分类。"));
    return ExitSuccess;
}

} // namespace

QList<Command> providerCommands()
{
    Command list;
    list.name = QStringLiteral("provider list");
    list.synopsis = QStringLiteral("[--type-code CODE] [--name TEXT] [--format table|csv|json]");
    list.summary = QStringLiteral("拆借人列表（拆借人档案维护），按简码排序");
    // The help states the filter rules the query applies: a root class does not pull in its
    // children's providers, and an empty code lists unclassified ones.
    list.details = QStringLiteral(
        "--type-code 只列该分类下的拆借人（根分类不含其下级分类的拆借人；空文字为未分类的拆借人）；"
        "不给时列出全部。");
    list.options = {
        {kTypeCode, QStringLiteral("CODE"), QStringLiteral("分类编码（见 provider class list）")},
        {QStringLiteral("name"), QStringLiteral("TEXT"), QStringLiteral("名称或简码包含的文字")},
        listFormatOption(),
    };
    list.run = runList;

    Command show;
    show.name = QStringLiteral("provider show");
    show.synopsis = QStringLiteral("ID [--format table|json]");
    show.summary = QStringLiteral("显示一个拆借人的资料");
    show.options = {formatOption()};
    // At most one positional, the provider ID, which idOf then reads.
    show.maxPositionals = 1;
    show.run = runShow;

    Command edit;
    edit.name = QStringLiteral("provider edit");
    edit.synopsis = QStringLiteral("ID [--name NAME] [其他字段…] [--class own|outside] "
                                   "[--type-code CODE] [--format table|json]");
    edit.summary = QStringLiteral("修改拆借人资料，或变更其分类（与拆借人窗口的规则和提示相同）");
    edit.details = QStringLiteral(
        "--class 为融资类别：outside 外拆，own 自有；--type-code 把拆借人移到另一分类（没有下级"
        "分类的分类）。\n字段长度按 GBK 字节计（一个汉字算两个）；被拒绝时退出状态为 1。");
    // An option is added only for a FieldOption whose member also appears in providerTextFields,
    // in kFieldOptions order, with that field's spaceless label as help.
    for (const FieldOption &field : kFieldOptions) {
        for (const ProviderTextField &textField : providerTextFields()) {
            if (textField.member == field.member)
                edit.options << OptionDef{QLatin1String(field.option), QStringLiteral("TEXT"),
                                          spoken(textField.label)};
        }
    }
    // Class, type code and format always follow the text fields in the edit help.
    edit.options << OptionDef{QStringLiteral("class"), QStringLiteral("CLASS"),
                              QStringLiteral("融资类别：own 或 outside")}
                 << OptionDef{kTypeCode, QStringLiteral("CODE"), QStringLiteral("分类编码")}
                 << formatOption();
    edit.maxPositionals = 1;
    edit.run = runEdit;

    Command remove;
    remove.name = QStringLiteral("provider delete");
    remove.synopsis = QStringLiteral("ID [--format table|json]");
    remove.summary = QStringLiteral("删除拆借人（已有拆借记录的不能删除）");
    remove.options = {formatOption()};
    remove.maxPositionals = 1;
    remove.run = runDelete;

    Command classList;
    classList.name = QStringLiteral("provider class list");
    classList.synopsis = QStringLiteral("[--format table|csv|json]");
    classList.summary = QStringLiteral("拆借人分类，按分类编码排序");
    classList.options = {listFormatOption()};
    classList.run = runClassList;

    Command classAdd;
    classAdd.name = QStringLiteral("provider class add");
    classAdd.synopsis = QStringLiteral("--name NAME [--parent CODE] [--format table|json]");
    classAdd.summary = QStringLiteral("添加根分类，或在根分类下添加下级分类（只有两级）");
    classAdd.details = QStringLiteral("名称超过 30 个字节（一个汉字算两个）时截短到 30 个字节。");
    classAdd.options = {
        {QStringLiteral("name"), QStringLiteral("NAME"), QStringLiteral("分类名称")},
        {QStringLiteral("parent"), QStringLiteral("CODE"), QStringLiteral("上级（根）分类的编码")},
        formatOption(),
    };
    classAdd.run = runClassAdd;

    Command classRename;
    classRename.name = QStringLiteral("provider class rename");
    classRename.synopsis = QStringLiteral("CODE --name NAME [--format table|json]");
    classRename.summary = QStringLiteral("修改分类名称");
    classRename.options = {
        {QStringLiteral("name"), QStringLiteral("NAME"), QStringLiteral("新的分类名称")},
        formatOption(),
    };
    classRename.maxPositionals = 1;
    classRename.run = runClassRename;

    Command classDelete;
    classDelete.name = QStringLiteral("provider class delete");
    classDelete.synopsis = QStringLiteral("CODE [--format table|json]");
    classDelete.summary = QStringLiteral("删除分类（有下级分类或拆借人的不能删除）");
    classDelete.options = {formatOption()};
    classDelete.maxPositionals = 1;
    classDelete.run = runClassDelete;

    // The order here is the order the commands are registered and listed.
    return {list, show, edit, remove, classList, classAdd, classRename, classDelete};
}

} // namespace lend::cli
