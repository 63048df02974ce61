#include "core/store/providerstore.h"

#include "core/common/pinyin.h"

namespace lend {

QString fundSourceCaption(FundSource source)
{
    return source == FundSource::Own ? QStringLiteral("自有") : QStringLiteral("外拆");
}

std::optional<QString> ProviderStore::nameRefusal(const QString &name, qint64 ownId)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("拆借人名称必须输入！");
    Statement st = m_db.prepare(
        QStringLiteral("SELECT count(*) FROM TProvider WHERE ClientName = ? AND ID <> ?"));
    st.bind(1, name).bind(2, ownId);
    if (st.step() && st.integer(0) > 0)
        return QStringLiteral("同名的拆借人已经存在，请做一定的区分！");
    return std::nullopt;
}

AddOutcome ProviderStore::add(const ProviderInput &input)
{
    if (auto refusal = inputLimitRefusal(QStringLiteral("拆借人名称"), input.name, 50))
        return {std::nullopt, QString(), *refusal};
    if (auto refusal = inputLimitRefusal(QStringLiteral("手机号码"), input.mobile, 30))
        return {std::nullopt, QString(), *refusal};
    if (auto refusal = inputLimitRefusal(QStringLiteral("银行帐号"), input.bankNo, 40))
        return {std::nullopt, QString(), *refusal};

    const QString code = pinyinInitials(input.name);
    Transaction tx(m_db);
    if (auto refusal = nameRefusal(input.name, -1))
        return {std::nullopt, QString(), *refusal};
    Statement st = m_db.prepare(QStringLiteral(
        "INSERT INTO TProvider (ClientName, ClientCode, TypeCode, MainType, LinkName, Tele, MobileCode, "
        "Address, PostCode, EMail, Fax, HomePage, Bank, BankNo, TaxCode, Desp, PayStyle) "
        "VALUES (?, ?, '', ?, '', '', ?, '', '', '', '', '', '', ?, '', '', '0')"));
    st.bind(1, input.name).bind(2, code).bind(3, static_cast<int>(input.source));
    st.bind(4, input.mobile).bind(5, input.bankNo);
    st.exec();
    const qint64 id = m_db.lastInsertId();
    tx.commit();
    return {id, code, QString()};
}

std::optional<qint64> ProviderStore::idOfName(const QString &name)
{
    Statement st = m_db.prepare(
        QStringLiteral("SELECT ID FROM TProvider WHERE ClientName = ? ORDER BY ID LIMIT 1"));
    st.bind(1, name);
    if (!st.step())
        return std::nullopt;
    return st.integer(0);
}

} // namespace lend
