// Customers, the borrowers of the loans: rows of TBuy with ClientType 1 and UserType 0, added
// with the values the customer editor writes for the fields it is not given. A customer's name
// is unique in TBuy (among every kind of party), so a name finds one customer.
#pragma once

#include "core/store/addoutcome.h"
#include "core/store/database.h"

#include <optional>

namespace lend {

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
    explicit CustomerStore(Database &db) : m_db(db) {}

    // Why a customer cannot be saved under `name`: blank, or the name of another TBuy row
    // (`ownId` is the customer's own key, -1 for a new one). Throws StoreError.
    std::optional<QString> nameRefusal(const QString &name, qint64 ownId);

    // Adds a customer whose short code is the pinyin initials of the name. A blank or used
    // name and a field over its input limit are refused. Throws StoreError.
    AddOutcome add(const CustomerInput &input);

    // The customer of that exact name.
    std::optional<qint64> idOfName(const QString &name);

private:
    Database &m_db;
};

} // namespace lend
