// Customers, the borrowers of the loans: rows of TBuy with ClientType 1 and UserType 0, each
// with any number of further contact persons in TBuyLinker (MainID = the customer's ID). A
// customer's name is unique in TBuy (among every kind of party), so a name finds one customer.
// The customer editor and lendctl load, save and delete through this store; a customer and its
// contacts are always written and deleted together in one transaction.
#pragma once

#include "core/store/addoutcome.h"
#include "core/store/database.h"
#include "core/store/listcolumn.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace lend {

// The area class codes (AreaClass 0, 1, 2) as the editor's box names them and as the list and
// its filter name them; the list filter adds "全部" after them.
QStringList areaClassEditorCaptions(); // "本省市", "其他省市", "境外(含港、澳、台)"
QStringList areaClassListCaptions(); // "本市", "国内其他地区", "境外(含港、澳、台)"
// The region picker applies to code 1 ("其他省市") only.
constexpr int kAreaClassWithRegion = 1;
QStringList sexCaptions(); // Sex 0 "男", 1 "女", 2 "组织"

// A TBuy row as the customer editor shows it; texts are stored as typed (blanks included).
struct Customer
{
    qint64 id = -1;        // -1 for a customer not saved yet
    QString name;          // Name "客户名称"
    QString code;          // Code "客户简码"
    QString shortName;     // NameJC "客户简称"
    int areaClass = 0;     // AreaClass
    QString city;          // City "所 在 地"
    QString linkName;      // LinkName "联 系 人"
    int sex = 0;           // Sex
    QString mobile;        // Mobile "联系手机"
    QString idNumber;      // SFCode "身份证号"
    QString tel;           // Tel "联系电话"
    QString email;         // EMail "电子邮件"
    QString fax;           // Fax "传    真"
    QString address;       // Address "联系地址"
    QString postCode;      // PostCode "邮政编码"
    QString homePage;      // HomePage "网    址"
    QString bank;          // Bank "开户银行"
    QString bankNo;        // BankNo "银行帐号"
    QString legalPerson;   // FR "法    人"
    QString capital;       // ZCZB "注册资本", a text
    QString businessScope; // JYFW "经营范围"
    QString remark;        // Desp "备    注"
    bool operator==(const Customer &) const = default;
};

// A further contact person of a customer (TBuyLinker).
struct Contact
{
    qint64 id = -1;   // -1 for a row not saved yet
    QString name;     // Name "姓    名", required
    QString duty;     // Duty "职    务"
    QString idNumber; // SFCode "身 份 证"; stored as one blank when left empty
    QString email;    // Email
    QString workTel;  // WorkTel "办公电话"
    QString mobile;   // Mobile "移动电话"
    QString fax;      // Fax "传    真"
    bool operator==(const Contact &) const = default;
};

// The contact grid's columns (the key hidden).
const ListColumns<Contact> &contactColumns();

struct CustomerRecord
{
    Customer customer;
    QList<Contact> contacts; // in the order they were added
};

// A text field of the customer editor with its label, input limit in GBK bytes (0: none) and
// column of TBuy.
struct CustomerTextField
{
    QString label;
    QString Customer::*member;
    int limit;
    QString column;
};
// Every text field of the editor, in its tab order.
const QList<CustomerTextField> &customerTextFields();
// The input limit of one field, 0 when it has none.
int customerFieldLimit(QString Customer::*member);

// The contact dialog's check: a name is required ("请输入联系人姓名！").
std::optional<QString> contactRefusal(const Contact &contact);
// A confirmed contact as it is kept: an empty identity number becomes one blank.
Contact confirmedContact(Contact contact);

struct CustomerInput
{
    QString name;     // Name, stored as given (blanks around it included)
    QString mobile;   // Mobile
    QString tel;      // Tel
    QString address;  // Address
    QString idNumber; // SFCode
    QString linkName; // LinkName
};

class CustomerStore
{
public:
    enum class DeleteResult { Deleted, Refused };

    explicit CustomerStore(Database &db) : m_db(db) {}

    // Why a customer cannot be saved under `name`: blank, or the name of another TBuy row
    // (`ownId` is the customer's own key, -1 for a new one). Throws StoreError.
    std::optional<QString> nameRefusal(const QString &name, qint64 ownId);

    // Adds a customer whose short code is the pinyin initials of the name, with the editor's
    // first area class and sex. Refused as save() refuses. Throws StoreError.
    AddOutcome add(const CustomerInput &input);

    // The customer with its contacts; nothing when no TBuy row has that key.
    std::optional<CustomerRecord> load(qint64 id);

    // Writes the customer row (a new one when its id is -1) and its contacts in one
    // transaction: contacts with an id are updated, new ones inserted under the customer's
    // key, and stored contacts missing from the record deleted. Refused (nothing written) for
    // a blank name, a text over its limit or with a character that cannot be stored, or a
    // name another TBuy row has. A failure throws StoreError and writes nothing.
    AddOutcome save(const CustomerRecord &record);

    // Whether a loan refers to the customer: then it is never deleted. Throws StoreError.
    bool hasLoans(qint64 id);
    // Deletes the customer and its contacts in one transaction, checking the guard again
    // inside it. A failure throws StoreError and changes nothing.
    DeleteResult remove(qint64 id);

    // The customer of that exact name.
    std::optional<qint64> idOfName(const QString &name);

    static QString saveFailureText(); // "保存数据发生错误，可能与服务器的连接已经断开！"
    static QString deleteRefusalText(); // "选定顾客资料已经在合同信息中使用，不能删除！"
    static QString deleteQuestion(const QString &name); // "您确认删除选定信息[…]吗？"
    static QString guardFailureText();                  // the guard's query failed
    static QString deleteFailureText();                 // the delete itself failed

private:
    std::optional<QString> fieldRefusal(const CustomerRecord &record);
    void writeContacts(qint64 customerId, const QList<Contact> &contacts);

    Database &m_db;
};

} // namespace lend
