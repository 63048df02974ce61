/*
 * Builds the provider window's list. run turns the filter into SQL conditions, binds their values
 * and reads each matching TProvider row into a ProviderListRow. columns describes how the list
 * shows each field. The two agree only by field name, not by position.
 */
#include "core/store/providerlistquery.h"

#include "core/store/sqlconditions.h"

namespace lend {

const ListColumns<ProviderListRow> &ProviderListQuery::columns()
{
    using Row = ProviderListRow;
    // The ID and TypeCode columns come last and are hidden: they travel with each row but are not
    // shown.
    static const ListColumns<Row> columns{
        {.field = "ClientName", .title = "拆借人名称", .width = 120, .value = &Row::name},
        {.field = "ClientCode", .title = "供应商简码", .width = 70, .value = &Row::code},
        {.field = "Tele", .title = "电话", .width = 90, .value = &Row::tel},
        {.field = "MobileCode", .title = "手机号", .width = 90, .value = &Row::mobile},
        {.field = "Fax", .title = "传真", .width = 90, .value = &Row::fax},
        {.field = "EMail", .title = "电子邮件", .width = 110, .value = &Row::email},
        {.field = "Address", .title = "联系地址", .width = 140, .value = &Row::address},
        {.field = "PostCode", .title = "邮政编码", .width = 70, .value = &Row::postCode},
        {.field = "HomePage", .title = "主页", .width = 110, .value = &Row::homePage},
        {.field = "TaxCode", .title = "税号", .width = 100, .value = &Row::taxCode},
        {.field = "Bank", .title = "开户银行", .width = 100, .value = &Row::bank},
        {.field = "BankNo", .title = "银行帐号", .width = 120, .value = &Row::bankNo},
        {.field = "Desp", .title = "备注", .width = 140, .value = &Row::remark},
        {.field = "ID", .kind = ColumnKind::Integer, .hidden = true, .value = &Row::id},
        {.field = "TypeCode", .hidden = true, .value = &Row::typeCode},
    };
    return columns;
}

std::vector<ProviderListRow> ProviderListQuery::run(const ProviderListFilter &filter) const
{
    SqlConditions conditions;
    // An exact match on the code, so a root class lists only providers filed under its own code.
    if (filter.typeCode)
        conditions.add(QStringLiteral("TypeCode = ?"), {*filter.typeCode});
    // An empty text adds no condition; with neither condition, whereClause adds nothing and every
    // provider is listed.
    if (!filter.nameOrCode.isEmpty())
        conditions.add(nameOrCodeContains(QStringLiteral("TProvider"), QStringLiteral("ClientName"),
                                          QStringLiteral("ClientCode"), filter.nameOrCode));
    Statement st = m_db.prepare(
        QStringLiteral("SELECT ID, TypeCode, ClientName, ClientCode, Tele, MobileCode, Fax, EMail, "
                       "Address, PostCode, HomePage, TaxCode, Bank, BankNo, Desp FROM TProvider") +
        conditions.whereClause() + QStringLiteral(" ORDER BY ClientCode, ID"));
    // Binds each condition's values to its placeholders once the statement with the WHERE clause
    // is prepared.
    conditions.bind(st);
    std::vector<ProviderListRow> rows;
    while (st.step()) {
        ProviderListRow row;
        // The indexes follow the SELECT's column order, which is not the order of columns().
        row.id = st.integer(0);
        row.typeCode = st.text(1);
        row.name = st.text(2);
        row.code = st.text(3);
        row.tel = st.text(4);
        row.mobile = st.text(5);
        row.fax = st.text(6);
        row.email = st.text(7);
        row.address = st.text(8);
        row.postCode = st.text(9);
        row.homePage = st.text(10);
        row.taxCode = st.text(11);
        row.bank = st.text(12);
        row.bankNo = st.text(13);
        row.remark = st.text(14);
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace lend
