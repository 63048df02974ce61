/*
 * Provides the customer grid's column layout and the query that fills it. columns builds the
 * layout once as a static. run starts from fixed conditions that keep only customers, adds the
 * optional filter conditions from the filter bar, binds their values and reads each row into a
 * CustomerListRow. The column order in the SELECT is what run reads by index, so the two must
 * change together.
 */
#include "core/store/customerlistquery.h"

#include "core/store/columnvalues.h"
#include "core/store/customerstore.h"
#include "core/store/sqlconditions.h"

namespace lend {

const ListColumns<CustomerListRow> &CustomerListQuery::columns()
{
    using Row = CustomerListRow;
    // ID is a hidden column carrying the row's ID. The Name footer shows fixed text and the Code
    // footer shows the row count. Area codes take their captions from areaClassListCaptions, whose
    // wording differs from the editor's captions.
    static const ListColumns<Row> columns{
        {.field = "ID", .kind = ColumnKind::Integer, .hidden = true, .value = &Row::id},
        {.field = "Name",
         .title = "客户名称",
         .footer = ColumnFooter::staticText("合计"),
         .width = 120,
         .value = &Row::name},
        {.field = "Code",
         .title = "客户简码",
         .footer = ColumnFooter::count("0条"),
         .width = 70,
         .value = &Row::code},
        {.field = "NameJC", .title = "客户简称", .width = 80, .value = &Row::shortName},
        {.field = "LinkName", .title = "联系人", .width = 70, .value = &Row::linkName},
        {.field = "Tel", .title = "联系电话", .width = 90, .value = &Row::tel},
        {.field = "Mobile", .title = "手机", .width = 90, .value = &Row::mobile},
        {.field = "Address", .title = "联系地址", .width = 140, .value = &Row::address},
        {.field = "Email", .title = "电子邮件", .width = 110, .value = &Row::email},
        {.field = "HomePage", .title = "网址", .width = 110, .value = &Row::homePage},
        {.field = "City", .title = "总部所在地", .width = 140, .value = &Row::city},
        {.field = "AreaClass",
         .title = "区域类别",
         .kind = ColumnKind::Code,
         .codeCaptions = areaClassListCaptions(),
         .width = 90,
         .value = &Row::areaClass},
        {.field = "PostCode", .title = "邮政编码", .width = 70, .value = &Row::postCode},
        {.field = "Desp", .title = "备注", .width = 140, .value = &Row::remark},
    };
    return columns;
}

std::vector<CustomerListRow> CustomerListQuery::run(const CustomerListFilter &filter) const
{
    SqlConditions conditions;
    // Empty filter text adds no condition, so every customer is listed.
    if (!filter.nameOrCode.isEmpty())
        conditions.add(nameOrCodeContains(QStringLiteral("TBuy"), QStringLiteral("Name"),
                                          QStringLiteral("Code"), filter.nameOrCode));
    // A customer with a null AreaClass can match only when no area class is chosen.
    if (filter.areaClass)
        conditions.add(QStringLiteral("AreaClass = ?"), {*filter.areaClass});
    // The filter clause is appended after the fixed WHERE, so filters only narrow the customer
    // set. Ordering by ID after Code keeps customers with equal codes in a fixed order.
    Statement st = m_db.prepare(
        QStringLiteral("SELECT ID, Name, Code, NameJC, LinkName, Tel, Mobile, Address, EMail, "
                       "HomePage, City, AreaClass, PostCode, Desp FROM TBuy "
                       "WHERE ClientType = 1 AND UserType = 0") +
        conditions.andClause() + QStringLiteral(" ORDER BY Code, ID"));
    // Binding happens after prepare, with the values taken in the order the conditions were added.
    conditions.bind(st);
    std::vector<CustomerListRow> rows;
    while (st.step()) {
        CustomerListRow row;
        row.id = st.integer(0);
        row.name = st.text(1);
        row.code = st.text(2);
        row.shortName = st.text(3);
        row.linkName = st.text(4);
        row.tel = st.text(5);
        row.mobile = st.text(6);
        row.address = st.text(7);
        row.email = st.text(8);
        row.homePage = st.text(9);
        row.city = st.text(10);
        // optionalInt keeps a null AreaClass as none instead of a code.
        row.areaClass = optionalInt(st, 11);
        row.postCode = st.text(12);
        row.remark = st.text(13);
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace lend
