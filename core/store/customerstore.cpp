/*
 * Stores the customer editor's data. load reads a TBuy row and its TBuyLinker contacts into a
 * record. save validates the fields, then, in one transaction, checks that the name is unique,
 * inserts or updates the TBuy row and syncs the contacts. remove refuses while any loan refers to
 * the customer. customerTextFields ties each editor label to a member, a length limit and a
 * column; fieldRefusal and customerFieldLimit read it.
 */
#include "core/store/customerstore.h"

#include "core/common/pinyin.h"

namespace lend {

namespace {

// The columns of TBuy the editor writes, in the order readCustomer reads them.
const char *const kCustomerColumns =
    "ID, Name, Code, NameJC, AreaClass, City, LinkName, Sex, Mobile, SFCode, Tel, EMail, Fax, "
    "Address, PostCode, HomePage, Bank, BankNo, FR, ZCZB, JYFW, Desp";

Customer readCustomer(const Statement &st)
{
    Customer c;
    // The indices follow kCustomerColumns. A new column must be added there, here and in
    // bindCustomer, at the same position.
    c.id = st.integer(0);
    c.name = st.text(1);
    c.code = st.text(2);
    c.shortName = st.text(3);
    c.areaClass = static_cast<int>(st.integer(4));
    c.city = st.text(5);
    c.linkName = st.text(6);
    c.sex = static_cast<int>(st.integer(7));
    c.mobile = st.text(8);
    c.idNumber = st.text(9);
    c.tel = st.text(10);
    c.email = st.text(11);
    c.fax = st.text(12);
    c.address = st.text(13);
    c.postCode = st.text(14);
    c.homePage = st.text(15);
    c.bank = st.text(16);
    c.bankNo = st.text(17);
    c.legalPerson = st.text(18);
    c.capital = st.text(19);
    c.businessScope = st.text(20);
    c.remark = st.text(21);
    return c;
}

// Binds the editor's fields from parameter 1 on, in the order of kCustomerColumns after ID.
void bindCustomer(Statement &st, const Customer &c)
{
    // Parameters 1 to 21 cover the editor's fields, leaving 22 for the UPDATE's WHERE ID.
    st.bind(1, c.name).bind(2, c.code).bind(3, c.shortName).bind(4, c.areaClass).bind(5, c.city);
    st.bind(6, c.linkName).bind(7, c.sex).bind(8, c.mobile).bind(9, c.idNumber).bind(10, c.tel);
    st.bind(11, c.email).bind(12, c.fax).bind(13, c.address).bind(14, c.postCode);
    st.bind(15, c.homePage).bind(16, c.bank).bind(17, c.bankNo).bind(18, c.legalPerson);
    st.bind(19, c.capital).bind(20, c.businessScope).bind(21, c.remark);
}

// A label as a message names it: "传    真" reads "传真".
QString spokenLabel(QString label)
{
    // Every space is removed, so "所 在 地" becomes "所在地" as well.
    return label.remove(u' ');
}

} // namespace

QStringList areaClassEditorCaptions()
{
    // The editor and list caption lists name the same codes 0 to 2, and a caption's index is its
    // code.
    return {QStringLiteral("本省市"), QStringLiteral("其他省市"),
            QStringLiteral("境外(含港、澳、台)")};
}

QStringList areaClassListCaptions()
{
    return {QStringLiteral("本市"), QStringLiteral("国内其他地区"),
            QStringLiteral("境外(含港、澳、台)")};
}

QStringList sexCaptions()
{
    return {QStringLiteral("男"), QStringLiteral("女"), QStringLiteral("组织")};
}

const QList<CustomerTextField> &customerTextFields()
{
    // A limit of 0 means no length check: fieldRefusal skips it, and customerFieldLimit also
    // returns 0 for a member missing from this table.
    static const QList<CustomerTextField> fields{
        {QStringLiteral("客户名称"), &Customer::name, 150, QStringLiteral("Name")},
        {QStringLiteral("客户简码"), &Customer::code, 0, QStringLiteral("Code")},
        {QStringLiteral("客户简称"), &Customer::shortName, 150, QStringLiteral("NameJC")},
        {QStringLiteral("所 在 地"), &Customer::city, 0, QStringLiteral("City")},
        {QStringLiteral("联 系 人"), &Customer::linkName, 150, QStringLiteral("LinkName")},
        {QStringLiteral("联系手机"), &Customer::mobile, 150, QStringLiteral("Mobile")},
        {QStringLiteral("身份证号"), &Customer::idNumber, 150, QStringLiteral("SFCode")},
        {QStringLiteral("联系电话"), &Customer::tel, 150, QStringLiteral("Tel")},
        {QStringLiteral("电子邮件"), &Customer::email, 150, QStringLiteral("EMail")},
        {QStringLiteral("传    真"), &Customer::fax, 150, QStringLiteral("Fax")},
        {QStringLiteral("联系地址"), &Customer::address, 100, QStringLiteral("Address")},
        {QStringLiteral("邮政编码"), &Customer::postCode, 0, QStringLiteral("PostCode")},
        {QStringLiteral("网    址"), &Customer::homePage, 0, QStringLiteral("HomePage")},
        {QStringLiteral("开户银行"), &Customer::bank, 20, QStringLiteral("Bank")},
        {QStringLiteral("银行帐号"), &Customer::bankNo, 20, QStringLiteral("BankNo")},
        {QStringLiteral("法    人"), &Customer::legalPerson, 0, QStringLiteral("FR")},
        {QStringLiteral("注册资本"), &Customer::capital, 0, QStringLiteral("ZCZB")},
        {QStringLiteral("经营范围"), &Customer::businessScope, 0, QStringLiteral("JYFW")},
        {QStringLiteral("备    注"), &Customer::remark, 0, QStringLiteral("Desp")},
    };
    return fields;
}

int customerFieldLimit(QString Customer::*member)
{
    for (const CustomerTextField &field : customerTextFields()) {
        // Matching is by pointer to member, so only members listed in customerTextFields have a
        // limit.
        if (field.member == member)
            return field.limit;
    }
    return 0;
}

const ListColumns<Contact> &contactColumns()
{
    static const ListColumns<Contact> columns{
        {.field = "ID", .kind = ColumnKind::Integer, .hidden = true, .value = &Contact::id},
        {.field = "Name", .title = "姓名", .width = 80, .value = &Contact::name},
        {.field = "Duty", .title = "职务", .width = 80, .value = &Contact::duty},
        {.field = "Email", .title = "电子邮件", .width = 120, .value = &Contact::email},
        {.field = "WorkTel", .title = "办公电话", .width = 100, .value = &Contact::workTel},
        {.field = "Mobile", .title = "移动电话", .width = 100, .value = &Contact::mobile},
        {.field = "Fax", .title = "传真", .width = 100, .value = &Contact::fax},
    };
    return columns;
}

std::optional<QString> contactRefusal(const Contact &contact)
{
    if (contact.name.isEmpty())
        return QStringLiteral("请输入联系人姓名！");
    return std::nullopt;
}

Contact confirmedContact(Contact contact)
{
    // An empty ID number is stored as a single blank.
    if (contact.idNumber.isEmpty())
        contact.idNumber = QStringLiteral(" ");
    return contact;
}

std::optional<QString> CustomerStore::nameRefusal(const QString &name, qint64 ownId)
{
    // The name is trimmed only to test emptiness; the duplicate check compares it as given, so "A
    // " and "A" count as different names.
    if (name.trimmed().isEmpty())
        return QStringLiteral("客户名称不能为空！");
    Statement st =
        m_db.prepare(QStringLiteral("SELECT count(*) FROM TBuy WHERE Name = ? AND ID <> ?"));
    // ownId leaves the record itself out, so re-saving a customer under its own name passes.
    st.bind(1, name).bind(2, ownId);
    if (st.step() && st.integer(0) > 0)
        return QStringLiteral("同名的顾客已经存在，请做一定的区分！");
    return std::nullopt;
}

AddOutcome CustomerStore::add(const CustomerInput &input)
{
    CustomerRecord record;
    Customer &c = record.customer;
    c.name = input.name;
    // The code is always derived from the name's pinyin initials, not taken from the input.
    c.code = pinyinInitials(input.name);
    c.mobile = input.mobile;
    c.tel = input.tel;
    c.address = input.address;
    c.idNumber = input.idNumber;
    c.linkName = input.linkName;
    return save(record);
}

std::optional<CustomerRecord> CustomerStore::load(qint64 id)
{
    Statement st = m_db.prepare(
        QStringLiteral("SELECT %1 FROM TBuy WHERE ID = ?").arg(QLatin1String(kCustomerColumns)));
    st.bind(1, id);
    if (!st.step())
        return std::nullopt;
    CustomerRecord record;
    record.customer = readCustomer(st);
    Statement contacts = m_db.prepare(
        QStringLiteral("SELECT ID, Name, Duty, SFCode, Email, WorkTel, Mobile, Fax FROM TBuyLinker "
                       "WHERE MainID = ? ORDER BY ID"));
    contacts.bind(1, id);
    while (contacts.step()) {
        // The values follow the SELECT's column order and Contact's member order.
        record.contacts.append({contacts.integer(0), contacts.text(1), contacts.text(2),
                                contacts.text(3), contacts.text(4), contacts.text(5),
                                contacts.text(6), contacts.text(7)});
    }
    return record;
}

std::optional<QString> CustomerStore::fieldRefusal(const CustomerRecord &record)
{
    // The first refusal wins. Fields are checked in table order, the unstorable-text check before
    // the limit, and then the contacts in list order.
    for (const CustomerTextField &field : customerTextFields()) {
        const QString &text = record.customer.*field.member;
        const QString label = spokenLabel(field.label);
        if (auto refusal = unstorableTextRefusal(label, text))
            return refusal;
        if (field.limit > 0) {
            if (auto refusal = inputLimitRefusal(label, text, field.limit))
                return refusal;
        }
    }
    for (const Contact &contact : record.contacts) {
        if (auto refusal = contactRefusal(contact))
            return refusal;
        for (const QString *text : {&contact.name, &contact.duty, &contact.idNumber, &contact.email,
                                    &contact.workTel, &contact.mobile, &contact.fax}) {
            if (auto refusal = unstorableTextRefusal(QStringLiteral("联系人资料"), *text))
                return refusal;
        }
    }
    return std::nullopt;
}

AddOutcome CustomerStore::save(const CustomerRecord &record)
{
    const Customer &c = record.customer;
    // These checks run before the transaction, so a refusal here touches nothing.
    if (c.name.trimmed().isEmpty())
        return {std::nullopt, QString(), QStringLiteral("客户名称不能为空！")};
    if (auto refusal = fieldRefusal(record))
        return {std::nullopt, QString(), *refusal};

    Transaction tx(m_db);
    // The duplicate-name check runs inside the transaction, so it sees the same state the write
    // will.
    if (auto refusal = nameRefusal(c.name, c.id))
        return {std::nullopt, QString(), *refusal};
    qint64 id = c.id;
    // A negative id means a new customer. Both the insert and the update set SalerID, UserType,
    // TrackStu and ClientType to the same fixed values, so a saved customer always passes the
    // list's ClientType 1 and UserType 0 filter.
    if (id < 0) {
        // No salesperson, a tracked customer, the customer kind of party.
        Statement st = m_db.prepare(QStringLiteral(
            "INSERT INTO TBuy (Name, Code, NameJC, AreaClass, City, LinkName, Sex, Mobile, SFCode, "
            "Tel, EMail, Fax, Address, PostCode, HomePage, Bank, BankNo, FR, ZCZB, JYFW, Desp, "
            "SalerID, UserType, TrackStu, ClientType) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, -1, 0, 1, 1)"));
        bindCustomer(st, c);
        st.exec();
        // The ID is taken right after the customer insert, before the contact inserts.
        id = m_db.lastInsertId();
    } else {
        Statement st = m_db.prepare(QStringLiteral(
            "UPDATE TBuy SET Name = ?, Code = ?, NameJC = ?, AreaClass = ?, City = ?, LinkName = ?, "
            "Sex = ?, Mobile = ?, SFCode = ?, Tel = ?, EMail = ?, Fax = ?, Address = ?, "
            "PostCode = ?, HomePage = ?, Bank = ?, BankNo = ?, FR = ?, ZCZB = ?, JYFW = ?, "
            "Desp = ?, SalerID = -1, UserType = 0, TrackStu = 1, ClientType = 1 WHERE ID = ?"));
        bindCustomer(st, c);
        st.bind(22, id);
        st.exec();
    }
    writeContacts(id, record.contacts);
    tx.commit();
    // The derived code is returned with the ID, so the caller can show the code that was saved.
    return {id, c.code, QString()};
}

void CustomerStore::writeContacts(qint64 customerId, const QList<Contact> &contacts)
{
    // A contact with a non-negative id is an existing row to keep; a negative id marks a new one.
    QList<qint64> kept;
    for (const Contact &contact : contacts) {
        if (contact.id >= 0)
            kept.append(contact.id);
    }
    Statement stored = m_db.prepare(QStringLiteral("SELECT ID FROM TBuyLinker WHERE MainID = ?"));
    stored.bind(1, customerId);
    QList<qint64> removed;
    // IDs are collected first and deleted only after the SELECT has finished, so rows are not
    // removed while it is being stepped.
    while (stored.step()) {
        if (!kept.contains(stored.integer(0)))
            removed.append(stored.integer(0));
    }
    for (qint64 id : removed)
        m_db.prepare(QStringLiteral("DELETE FROM TBuyLinker WHERE ID = ?")).bind(1, id).exec();

    // The UPDATE also matches MainID, so a contact ID belonging to another customer changes
    // nothing.
    for (const Contact &contact : contacts) {
        Statement st = m_db.prepare(
            contact.id < 0
                ? QStringLiteral("INSERT INTO TBuyLinker (Name, Duty, SFCode, Email, WorkTel, "
                                 "Mobile, Fax, MainID) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                : QStringLiteral("UPDATE TBuyLinker SET Name = ?, Duty = ?, SFCode = ?, Email = ?, "
                                 "WorkTel = ?, Mobile = ?, Fax = ? WHERE MainID = ? AND ID = ?"));
        st.bind(1, contact.name).bind(2, contact.duty).bind(3, contact.idNumber);
        st.bind(4, contact.email).bind(5, contact.workTel).bind(6, contact.mobile);
        st.bind(7, contact.fax).bind(8, customerId);
        if (contact.id >= 0)
            st.bind(9, contact.id);
        st.exec();
    }
}

bool CustomerStore::hasLoans(qint64 id)
{
    Statement st = m_db.prepare(QStringLiteral("SELECT count(*) FROM TDKMain WHERE ClientID = ?"));
    st.bind(1, id);
    return st.step() && st.integer(0) > 0;
}

CustomerStore::DeleteResult CustomerStore::remove(qint64 id)
{
    Transaction tx(m_db);
    // A refusal returns before any delete, with the transaction left uncommitted.
    if (hasLoans(id))
        return DeleteResult::Refused;
    // The contacts go with their customer, so no contact row is left without an owner.
    m_db.prepare(QStringLiteral("DELETE FROM TBuyLinker WHERE MainID = ?")).bind(1, id).exec();
    m_db.prepare(QStringLiteral("DELETE FROM TBuy WHERE ID = ?")).bind(1, id).exec();
    tx.commit();
    return DeleteResult::Deleted;
}

std::optional<qint64> CustomerStore::idOfName(const QString &name)
{
    // Only customer rows are matched. When several share the name, the lowest ID is returned.
    Statement st = m_db.prepare(QStringLiteral(
        "SELECT ID FROM TBuy WHERE Name = ? AND ClientType = 1 AND UserType = 0 ORDER BY ID LIMIT 1"));
    st.bind(1, name);
    if (!st.step())
        return std::nullopt;
    return st.integer(0);
}

QString CustomerStore::saveFailureText()
{
    // The message texts are kept here, beside the operations they describe.
    return QStringLiteral("保存数据发生错误，可能与服务器的连接已经断开！");
}

QString CustomerStore::deleteRefusalText()
{
    return QStringLiteral("选定顾客资料已经在合同信息中使用，不能删除！");
}

QString CustomerStore::deleteQuestion(const QString &name)
{
    return QStringLiteral("您确认删除选定信息[") + name + QStringLiteral("]吗？");
}

QString CustomerStore::guardFailureText()
{
    return QStringLiteral("删除顾客资料发生错误!");
}

QString CustomerStore::deleteFailureText()
{
    return QStringLiteral("可能该信息已经被使用，不能删除！");
}

} // namespace lend
