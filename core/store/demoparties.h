// The people and firms of the demo book: customers (TBuy, with contact persons in TBuyLinker),
// the provider class tree (TProviderClass) and fund providers (TProvider). Names come from
// small tables of surnames, given names, towns and trade words; customer names and provider
// names are unique within their table, as the editors require.
#pragma once

#include "core/store/demorandom.h"

#include <QSet>
#include <QString>

#include <functional>
#include <vector>

namespace lend {

struct DemoTown; // a town of the name tables: province, city, districts, codes

struct DemoContact
{
    QString name;
    QString duty;
    QString sfCode; // one blank when not known, as the contact dialog stores it
    QString email;
    QString workTel;
    QString mobile;
    QString fax;
};

struct DemoCustomer
{
    QString name;
    QString code; // pinyin initials of the name
    QString nameJC;
    int areaClass = 0; // 0 本省市, 1 其他省市, 2 境外
    QString city;      // province\city\district, as the region picker returns it
    QString linkName;
    int sex = 0; // 0 男, 1 女, 2 组织
    QString mobile;
    QString sfCode;
    QString tel;
    QString email;
    QString fax;
    QString address;
    QString postCode;
    QString homePage;
    QString bank;
    QString bankNo;
    QString fr;
    QString zczb;
    QString jyfw;
    QString remark;
    // What a loan of this customer records as 客户性质 (TDKMain.ClientType).
    QString kind;
    std::vector<DemoContact> contacts;
};

struct DemoProviderClass
{
    QString typeCode;
    QString typeName;
    QString parTypeCode; // empty for a main class
    int level = 0;       // nLeveal: 0 main class, 1 second level
};

struct DemoProvider
{
    QString typeCode;
    int mainType = 0; // 0 外拆, 1 自有
    QString clientName;
    QString clientCode;
    QString linkName;
    QString tele;
    QString mobileCode;
    QString address;
    QString postCode;
    QString email;
    QString fax;
    QString homePage;
    QString bank;
    QString bankNo;
    QString taxCode;
    QString remark;
};

class DemoParties
{
public:
    explicit DemoParties(DemoRandom &random) : m_random(random) {}

    // A person (nine in ten) or a firm, with a name no earlier customer of this object has.
    DemoCustomer customer();
    // The two-level class tree; own funds (自有) are the classes under "0005".
    static std::vector<DemoProviderClass> providerClasses();
    // A provider in one of the classes, of the class's kind (MainType 1 for own funds).
    DemoProvider provider();

    QString personName();
    QString mobile();
    QString clerk(); // 业务经办: a handful of staff names

private:
    const DemoTown &townFor(int areaClass);
    QString uniqueName(QSet<QString> &used, const std::function<QString()> &make);
    QString idNumber(const DemoTown &town, int district, bool male);
    QString landline(const DemoTown &town);
    QString address(const DemoTown &town, int district);
    QString bankAccount();
    QString firmName(const DemoTown &town, const QString &trade);

    DemoRandom &m_random;
    QSet<QString> m_customerNames;
    QSet<QString> m_providerNames;
};

} // namespace lend
