#include "core/store/customerstore.h"

#include "core/common/pinyin.h"

namespace lend {

std::optional<QString> CustomerStore::nameRefusal(const QString &name, qint64 ownId)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("客户名称不能为空！");
    Statement st =
        m_db.prepare(QStringLiteral("SELECT count(*) FROM TBuy WHERE Name = ? AND ID <> ?"));
    st.bind(1, name).bind(2, ownId);
    if (st.step() && st.integer(0) > 0)
        return QStringLiteral("同名的顾客已经存在，请做一定的区分！");
    return std::nullopt;
}

AddOutcome CustomerStore::add(const CustomerInput &input)
{
    const std::pair<QString, const QString *> limited[] = {
        {QStringLiteral("客户名称"), &input.name},     {QStringLiteral("联系手机"), &input.mobile},
        {QStringLiteral("身份证号"), &input.idNumber}, {QStringLiteral("联系电话"), &input.tel},
        {QStringLiteral("联 系 人"), &input.linkName},
    };
    for (const auto &[label, text] : limited)
        if (auto refusal = inputLimitRefusal(label, *text, 150))
            return {std::nullopt, QString(), *refusal};
    if (auto refusal = inputLimitRefusal(QStringLiteral("联系地址"), input.address, 100))
        return {std::nullopt, QString(), *refusal};

    const QString code = pinyinInitials(input.name);
    Transaction tx(m_db);
    if (auto refusal = nameRefusal(input.name, -1))
        return {std::nullopt, QString(), *refusal};
    // The editor's first area class (本省市) and sex (男), no salesperson, a tracked customer.
    Statement st = m_db.prepare(QStringLiteral(
        "INSERT INTO TBuy (Name, Code, NameJC, AreaClass, City, LinkName, Sex, Mobile, SFCode, Tel, "
        "EMail, Fax, Address, PostCode, HomePage, Bank, BankNo, FR, ZCZB, JYFW, Desp, SalerID, "
        "UserType, TrackStu, ClientType) "
        "VALUES (?, ?, '', 0, '', ?, 0, ?, ?, ?, '', '', ?, '', '', '', '', '', '', '', '', -1, 0, 1, 1)"));
    st.bind(1, input.name).bind(2, code).bind(3, input.linkName);
    st.bind(4, input.mobile).bind(5, input.idNumber).bind(6, input.tel).bind(7, input.address);
    st.exec();
    const qint64 id = m_db.lastInsertId();
    tx.commit();
    return {id, code, QString()};
}

std::optional<qint64> CustomerStore::idOfName(const QString &name)
{
    Statement st = m_db.prepare(QStringLiteral(
        "SELECT ID FROM TBuy WHERE Name = ? AND ClientType = 1 AND UserType = 0 ORDER BY ID LIMIT 1"));
    st.bind(1, name);
    if (!st.step())
        return std::nullopt;
    return st.integer(0);
}

} // namespace lend
