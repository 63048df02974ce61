// Fund providers, from whom the business borrows (TProvider). MainType says where the money
// comes from; the financing list and the fund statistics separate providers by it. A
// provider's name is unique among providers, so a name finds one provider. Each provider
// belongs to one class of the class tree (TypeCode; providerclassstore.h). The provider editor
// and lendctl load, save, move and delete providers through this store.
#pragma once

#include "core/store/addoutcome.h"
#include "core/store/database.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace lend {

// TProvider.MainType.
enum class FundSource : int {
    Outside = 0, // "外拆": money borrowed from outside
    Own = 1,     // "自有": the business's own funds
};

QString fundSourceCaption(FundSource source); // "外拆" / "自有"
QStringList fundSourceCaptions();             // in the order of the codes

// A TProvider row as the provider editor shows it; texts are stored as typed.
struct Provider
{
    qint64 id = -1;                          // -1 for a provider not saved yet
    QString typeCode;                        // TypeCode, the class
    QString name;                            // ClientName "拆借人名称"
    QString code;                            // ClientCode "拆借人简码"
    QString tel;                             // Tele "联系电话"
    QString fax;                             // Fax "传    真"
    QString mobile;                          // MobileCode "手机号码"
    QString address;                         // Address "联系地址"
    QString linkName;                        // LinkName "联 系 人"
    QString postCode;                        // PostCode "邮政编码"
    QString homePage;                        // HomePage "联系网址"
    QString email;                           // EMail "电子邮件"
    QString taxCode;                         // TaxCode "税    号"
    QString bank;                            // Bank "开户银行"
    QString bankNo;                          // BankNo "银行帐号"
    QString remark;                          // Desp "其他信息", several lines
    FundSource source = FundSource::Outside; // MainType "融资类别"
    bool operator==(const Provider &) const = default;
};

// A text field of the provider editor with its label, input limit in GBK bytes and column of
// TProvider.
struct ProviderTextField
{
    QString label;
    QString Provider::*member;
    int limit;
    QString column;
};
// Every text field of the editor, in its tab order.
const QList<ProviderTextField> &providerTextFields();
int providerFieldLimit(QString Provider::*member);

// The code a provider gets when none is typed: the initials of its name, within the code's
// 30 bytes.
QString defaultProviderCode(const QString &name);

// A new provider's fields: the address field starts with "http://".
Provider newProvider(const QString &typeCode);

struct ProviderInput
{
    QString name; // ClientName, stored as given
    FundSource source = FundSource::Outside;
    QString mobile; // MobileCode
    QString bankNo; // BankNo
};

class ProviderStore
{
public:
    enum class DeleteResult { Deleted, Refused };

    explicit ProviderStore(Database &db) : m_db(db) {}

    // Why a provider cannot be saved under `name`: blank, or the name of another provider
    // (`ownId` -1 for a new one). Throws StoreError.
    std::optional<QString> nameRefusal(const QString &name, qint64 ownId);

    // Adds a provider in no class of the class tree (it is listed under "全部"), its short
    // code the pinyin initials of the name. Throws StoreError.
    AddOutcome add(const ProviderInput &input);

    // The provider with that key, if there is one.
    std::optional<Provider> load(qint64 id);
    // Writes the provider (a new row when its id is -1) with PayStyle "0". Refused (nothing
    // written) for a blank name, a text over its limit or with a character that cannot be
    // stored, or the name of another provider. Throws StoreError.
    AddOutcome save(const Provider &provider);

    // Whether a financing record refers to the provider: then it is never deleted.
    bool hasFinancing(qint64 id);
    // Deletes the provider, checking the guard again inside the transaction.
    DeleteResult remove(qint64 id);
    // Moves the provider into another class. Throws StoreError.
    void moveToClass(qint64 id, const QString &typeCode);

    std::optional<qint64> idOfName(const QString &name);

    static QString saveFailureText();   // "存储数据发生错误!"
    static QString moveFailureText();   // "存储数据发生错误！"
    static QString deleteRefusalText(); // a financing record refers to the provider
    static QString deleteQuestion();    // "您确认删除选定融资人资料吗？"
    static QString deleteFailureText(); // the guard or the delete failed

private:
    Database &m_db;
};

} // namespace lend
