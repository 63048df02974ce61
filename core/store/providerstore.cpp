/*
 * Reads and writes TProvider rows and holds the table of the editor's text fields with their byte
 * limits. save checks every field against that table, then, inside a transaction, checks that the
 * name is unique and inserts a new row or updates an existing one. add builds a provider from a
 * few inputs and goes through save. remove deletes only when no TRZMain row refers to the
 * provider. The static texts are the messages the callers show.
 */
#include "core/store/providerstore.h"

#include "core/common/gbk.h"
#include "core/common/pinyin.h"

namespace lend {

namespace {

// load reads by index in this order: ID at 0 through MainType at 16.
const char *const kProviderColumns =
    "ID, TypeCode, ClientName, ClientCode, Tele, Fax, MobileCode, Address, LinkName, PostCode, "
    "HomePage, EMail, TaxCode, Bank, BankNo, Desp, MainType";

// Labels such as "传    真" carry spaces; refusal messages use them without, e.g. "传真".
QString spokenLabel(QString label)
{
    return label.remove(u' ');
}

} // namespace

QString fundSourceCaption(FundSource source)
{
    return source == FundSource::Own ? QStringLiteral("自有") : QStringLiteral("外拆");
}

// Outside (0) comes first, then Own (1), so a caption's index equals its MainType code.
QStringList fundSourceCaptions()
{
    return {fundSourceCaption(FundSource::Outside), fundSourceCaption(FundSource::Own)};
}

const QList<ProviderTextField> &providerTextFields()
{
    // Tab order of the editor; limits are in GBK bytes and checked by save.
    static const QList<ProviderTextField> fields{
        {QStringLiteral("拆借人名称"), &Provider::name, 50, QStringLiteral("ClientName")},
        {QStringLiteral("拆借人简码"), &Provider::code, 30, QStringLiteral("ClientCode")},
        {QStringLiteral("联系电话"), &Provider::tel, 30, QStringLiteral("Tele")},
        {QStringLiteral("传    真"), &Provider::fax, 20, QStringLiteral("Fax")},
        {QStringLiteral("手机号码"), &Provider::mobile, 30, QStringLiteral("MobileCode")},
        {QStringLiteral("联系地址"), &Provider::address, 50, QStringLiteral("Address")},
        {QStringLiteral("联 系 人"), &Provider::linkName, 10, QStringLiteral("LinkName")},
        {QStringLiteral("邮政编码"), &Provider::postCode, 10, QStringLiteral("PostCode")},
        {QStringLiteral("联系网址"), &Provider::homePage, 30, QStringLiteral("HomePage")},
        {QStringLiteral("电子邮件"), &Provider::email, 20, QStringLiteral("EMail")},
        {QStringLiteral("税    号"), &Provider::taxCode, 30, QStringLiteral("TaxCode")},
        {QStringLiteral("开户银行"), &Provider::bank, 40, QStringLiteral("Bank")},
        {QStringLiteral("银行帐号"), &Provider::bankNo, 40, QStringLiteral("BankNo")},
        {QStringLiteral("其他信息"), &Provider::remark, 100, QStringLiteral("Desp")},
    };
    return fields;
}

// A linear search over the table; 0 for a member that has no entry.
int providerFieldLimit(QString Provider::*member)
{
    for (const ProviderTextField &field : providerTextFields()) {
        if (field.member == member)
            return field.limit;
    }
    return 0;
}

// Example: for a name whose initials run past 30 bytes, only the first 30 bytes of whole
// characters are kept.
QString defaultProviderCode(const QString &name)
{
    return leftBytes(pinyinInitials(name), providerFieldLimit(&Provider::code));
}

Provider newProvider(const QString &typeCode)
{
    Provider provider;
    provider.typeCode = typeCode;
    // Only the home page field is filled in; every other text starts empty.
    provider.homePage = QStringLiteral("http://");
    return provider;
}

std::optional<QString> ProviderStore::nameRefusal(const QString &name, qint64 ownId)
{
    // Trimmed only for the test, so a name of spaces alone is refused, while the name is compared
    // and stored untrimmed.
    if (name.trimmed().isEmpty())
        return QStringLiteral("拆借人名称必须输入！");
    // ID <> ownId keeps a provider being renamed from clashing with its own row.
    Statement st = m_db.prepare(
        QStringLiteral("SELECT count(*) FROM TProvider WHERE ClientName = ? AND ID <> ?"));
    st.bind(1, name).bind(2, ownId);
    if (st.step() && st.integer(0) > 0)
        return QStringLiteral("同名的拆借人已经存在，请做一定的区分！");
    return std::nullopt;
}

AddOutcome ProviderStore::add(const ProviderInput &input)
{
    Provider provider;
    provider.name = input.name;
    // The short code always comes from the name; typeCode stays empty, so the provider is in no
    // class.
    provider.code = defaultProviderCode(input.name);
    provider.source = input.source;
    provider.mobile = input.mobile;
    provider.bankNo = input.bankNo;
    return save(provider);
}

std::optional<Provider> ProviderStore::load(qint64 id)
{
    Statement st = m_db.prepare(QStringLiteral("SELECT %1 FROM TProvider WHERE ID = ?")
                                    .arg(QLatin1String(kProviderColumns)));
    st.bind(1, id);
    if (!st.step())
        return std::nullopt;
    Provider p;
    p.id = st.integer(0);
    p.typeCode = st.text(1);
    p.name = st.text(2);
    p.code = st.text(3);
    p.tel = st.text(4);
    p.fax = st.text(5);
    p.mobile = st.text(6);
    p.address = st.text(7);
    p.linkName = st.text(8);
    p.postCode = st.text(9);
    p.homePage = st.text(10);
    p.email = st.text(11);
    p.taxCode = st.text(12);
    p.bank = st.text(13);
    p.bankNo = st.text(14);
    p.remark = st.text(15);
    p.source = st.integer(16) == 1 ? FundSource::Own : FundSource::Outside;
    return p;
}

AddOutcome ProviderStore::save(const Provider &p)
{
    // The same text as nameRefusal, checked before the per-field checks and before the
    // transaction.
    if (p.name.trimmed().isEmpty())
        return {std::nullopt, QString(), QStringLiteral("拆借人名称必须输入！")};
    // For each field, characters that cannot be stored are checked before the byte limit; the
    // first failure is returned.
    for (const ProviderTextField &field : providerTextFields()) {
        const QString label = spokenLabel(field.label);
        if (auto refusal = unstorableTextRefusal(label, p.*field.member))
            return {std::nullopt, QString(), *refusal};
        if (auto refusal = inputLimitRefusal(label, p.*field.member, field.limit))
            return {std::nullopt, QString(), *refusal};
    }
    // The class code is checked only for characters that cannot be stored, not for length.
    if (auto refusal = unstorableTextRefusal(QStringLiteral("分类"), p.typeCode))
        return {std::nullopt, QString(), *refusal};

    Transaction tx(m_db);
    // The uniqueness check and the write share the transaction.
    if (auto refusal = nameRefusal(p.name, p.id))
        return {std::nullopt, QString(), *refusal};
    // Both statements bind TypeCode through MainType as placeholders 1 to 16 in the same order,
    // and both set PayStyle to '0'; the UPDATE adds the ID as 17.
    Statement st = m_db.prepare(
        p.id < 0 ? QStringLiteral("INSERT INTO TProvider (TypeCode, ClientName, ClientCode, Tele, "
                                  "Fax, MobileCode, Address, LinkName, PostCode, HomePage, EMail, "
                                  "TaxCode, Bank, BankNo, Desp, MainType, PayStyle) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '0')")
                 : QStringLiteral("UPDATE TProvider SET TypeCode = ?, ClientName = ?, "
                                  "ClientCode = ?, Tele = ?, Fax = ?, MobileCode = ?, Address = ?, "
                                  "LinkName = ?, PostCode = ?, HomePage = ?, EMail = ?, "
                                  "TaxCode = ?, Bank = ?, BankNo = ?, Desp = ?, MainType = ?, "
                                  "PayStyle = '0' WHERE ID = ?"));
    st.bind(1, p.typeCode).bind(2, p.name).bind(3, p.code).bind(4, p.tel).bind(5, p.fax);
    st.bind(6, p.mobile).bind(7, p.address).bind(8, p.linkName).bind(9, p.postCode);
    st.bind(10, p.homePage).bind(11, p.email).bind(12, p.taxCode).bind(13, p.bank);
    // The source is stored as its code, 0 or 1.
    st.bind(14, p.bankNo).bind(15, p.remark).bind(16, static_cast<int>(p.source));
    if (p.id >= 0)
        st.bind(17, p.id);
    st.exec();
    // A new row's key is taken from lastInsertId before the commit.
    const qint64 id = p.id < 0 ? m_db.lastInsertId() : p.id;
    tx.commit();
    return {id, p.code, QString()};
}

bool ProviderStore::hasFinancing(qint64 id)
{
    // TRZMain.ClientID holds the provider's key.
    Statement st = m_db.prepare(QStringLiteral("SELECT count(*) FROM TRZMain WHERE ClientID = ?"));
    st.bind(1, id);
    return st.step() && st.integer(0) > 0;
}

ProviderStore::DeleteResult ProviderStore::remove(qint64 id)
{
    Transaction tx(m_db);
    // Checked inside the transaction, so a financing record added after an earlier check still
    // blocks the delete.
    if (hasFinancing(id))
        return DeleteResult::Refused;
    m_db.prepare(QStringLiteral("DELETE FROM TProvider WHERE ID = ?")).bind(1, id).exec();
    tx.commit();
    return DeleteResult::Deleted;
}

void ProviderStore::moveToClass(qint64 id, const QString &typeCode)
{
    // A single UPDATE: the class code is written as given.
    m_db.prepare(QStringLiteral("UPDATE TProvider SET TypeCode = ? WHERE ID = ?"))
        .bind(1, typeCode)
        .bind(2, id)
        .exec();
}

std::optional<qint64> ProviderStore::idOfName(const QString &name)
{
    // If more than one row has the name, the lowest ID is returned.
    Statement st = m_db.prepare(
        QStringLiteral("SELECT ID FROM TProvider WHERE ClientName = ? ORDER BY ID LIMIT 1"));
    st.bind(1, name);
    if (!st.step())
        return std::nullopt;
    return st.integer(0);
}

QString ProviderStore::saveFailureText()
{
    return QStringLiteral("存储数据发生错误!");
}

// Differs from saveFailureText only in ending with a full-width "！".
QString ProviderStore::moveFailureText()
{
    return QStringLiteral("存储数据发生错误！");
}

QString ProviderStore::deleteRefusalText()
{
    return QStringLiteral("该融资人已经有帐务数据产生，不能直接删除，您只能修改该融资人的名称");
}

QString ProviderStore::deleteQuestion()
{
    return QStringLiteral("您确认删除选定融资人资料吗？");
}

QString ProviderStore::deleteFailureText()
{
    return QStringLiteral("删除融资人资料发生错误，可能该融资人资料已经被使用！不能删除");
}

} // namespace lend
