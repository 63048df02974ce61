// Fund providers, from whom the business borrows (TProvider). MainType says where the money
// comes from; the financing list and the fund statistics separate providers by it. A
// provider's name is unique among providers, so a name finds one provider.
#pragma once

#include "core/store/addoutcome.h"
#include "core/store/database.h"

#include <optional>

namespace lend {

// TProvider.MainType.
enum class FundSource : int {
    Outside = 0, // "外拆": money borrowed from outside
    Own = 1,     // "自有": the business's own funds
};

QString fundSourceCaption(FundSource source); // "外拆" / "自有"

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
    explicit ProviderStore(Database &db) : m_db(db) {}

    // Why a provider cannot be saved under `name`: blank, or the name of another provider
    // (`ownId` -1 for a new one). Throws StoreError.
    std::optional<QString> nameRefusal(const QString &name, qint64 ownId);

    // Adds a provider in no class of the class tree (it is listed under "全部"), its short
    // code the pinyin initials of the name. Throws StoreError.
    AddOutcome add(const ProviderInput &input);

    std::optional<qint64> idOfName(const QString &name);

private:
    Database &m_db;
};

} // namespace lend
