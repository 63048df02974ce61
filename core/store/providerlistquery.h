// The provider list of the provider window: the providers of one class of the class tree, or
// of all classes ("全部"), filtered by the filter field, in code order. A root class lists only
// the providers filed under its own code, not those of its child classes.
#pragma once

#include "core/store/database.h"
#include "core/store/listcolumn.h"

#include <QString>
#include <optional>
#include <vector>

namespace lend {

struct ProviderListFilter
{
    std::optional<QString> typeCode; // the class; none for "全部"
    // "供应商名称/简码": part of the name or of the pinyin code, as typed; "%", "_" and
    // apostrophes match themselves.
    QString nameOrCode;
};

struct ProviderListRow
{
    qint64 id = 0;
    QString typeCode;
    QString name;
    QString code;
    QString tel;
    QString mobile;
    QString fax;
    QString email;
    QString address;
    QString postCode;
    QString homePage;
    QString taxCode;
    QString bank;
    QString bankNo;
    QString remark;
};

class ProviderListQuery
{
public:
    explicit ProviderListQuery(Database &db) : m_db(db) {}

    // Throws StoreError when the list cannot be read.
    std::vector<ProviderListRow> run(const ProviderListFilter &filter = {}) const;

    static const ListColumns<ProviderListRow> &columns();

private:
    Database &m_db;
};

} // namespace lend
