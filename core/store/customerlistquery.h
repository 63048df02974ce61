// The customer list of the master-data window and of the customer pickers: every customer
// (TBuy rows with ClientType 1 and UserType 0), filtered by the filter bar, in code order.
#pragma once

#include "core/store/database.h"
#include "core/store/listcolumn.h"

#include <QString>
#include <optional>
#include <vector>

namespace lend {

struct CustomerListFilter
{
    // "客户名称/简码": part of the name or of the pinyin code, as typed (not trimmed); a "%",
    // "_" or apostrophe is matched as itself.
    QString nameOrCode;
    // "区域类别": one area class code; none for "全部".
    std::optional<int> areaClass;
};

struct CustomerListRow
{
    qint64 id = 0;
    QString name;
    QString code;
    QString shortName;
    QString linkName;
    QString tel;
    QString mobile;
    QString address;
    QString email;
    QString homePage;
    QString city;
    std::optional<int> areaClass;
    QString postCode;
    QString remark;
};

class CustomerListQuery
{
public:
    explicit CustomerListQuery(Database &db) : m_db(db) {}

    // Throws StoreError when the list cannot be read.
    std::vector<CustomerListRow> run(const CustomerListFilter &filter = {}) const;

    // The list's columns in the grid's order.
    static const ListColumns<CustomerListRow> &columns();

private:
    Database &m_db;
};

} // namespace lend
