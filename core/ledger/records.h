// The records the two editors hold: a header, its schedule and its attachment rows. Nothing
// reaches the database until the record is saved as a whole.
#pragma once

#include "core/ledger/ledgerkind.h"
#include "core/ledger/loanplans.h"
#include "core/ledger/schedule.h"

#include <QString>

#include <optional>
#include <vector>

namespace lend {

// A file attached to a bill (TDKFJ); the copy lives in DB/ under FileName.
struct Attachment
{
    std::optional<qint64> id;
    QString originalName; // the original file name, shown
    QString extension;    // its type (extension), shown
    QString fileName;     // the stored copy's name in DB/

    bool operator==(const Attachment &) const = default;
};

class AttachmentList
{
public:
    const std::vector<Attachment> &rows() const { return m_rows; }
    void add(Attachment row) { m_rows.push_back(std::move(row)); }
    void remove(int index);
    // Keys of saved rows removed since loading; the save deletes them.
    const std::vector<qint64> &removedIds() const { return m_removedIds; }
    void clearRemovedIds() { m_removedIds.clear(); }
    std::vector<Attachment> &mutableRows() { return m_rows; }

    bool operator==(const AttachmentList &) const = default;

private:
    std::vector<Attachment> m_rows;
    std::vector<qint64> m_removedIds;
};

enum class FinishState {
    Open = 0,     // "待还" / "未付"
    Finished = 1, // "已还" / "已付"
};

// TDKMain as the loan editor shows and saves it, with the customer's contact fields.
struct LoanHeader
{
    qint64 id = -1; // -1 until saved
    QString billId;
    qint64 clientId = 0; // below 1: no customer chosen
    DateTime enteredAt;
    DateTime startDate;
    DateTime endDate;
    double amount = 0;
    RateType rateType = RateType::Day;
    double rate = 0;
    QString idNumber;
    QString purpose;
    QString industry;
    QString clientType;
    QString collateral;
    QString creditForm;
    QString clerk;
    int salespersonId = -1;
    double totalDue = 0;
    double totalRepaid = 0;
    FinishState finishState = FinishState::Open;
    QString remark;
    bool tieredInterest = false;
    bool givenUp = false;
    // Read only, from the customer (TBuy).
    QString clientName;
    QString linkName;
    QString address;
    QString tel;
    QString mobile;

    PlanTerms terms() const;
    bool operator==(const LoanHeader &) const = default;
};

// TRZMain as the financing editor shows and saves it, with the provider's contact fields.
struct FinancingHeader
{
    qint64 id = -1;
    QString billId;
    qint64 clientId = 0; // the provider
    DateTime enteredAt;
    DateTime startDate;
    DateTime endDate;
    double amount = 0;
    RateType rateType = RateType::Day;
    double rate = 0;
    double totalRepaid = 0;
    FinishState finishState = FinishState::Open;
    QString remark;
    QString clerk;
    // Read only, from the provider (TProvider).
    QString clientName;
    QString linkName;
    QString address;
    QString tel;
    QString mobileCode;
    QString bankNo;

    PlanTerms terms() const;
    bool operator==(const FinancingHeader &) const = default;
};

// Records compare equal when nothing a save would write differs, the removed keys included; the
// editors tell a change from an operation that left the record as it was.
struct LoanRecord
{
    LoanHeader header;
    Schedule schedule;
    AttachmentList attachments;

    bool operator==(const LoanRecord &) const = default;
};

struct FinancingRecord
{
    FinancingHeader header;
    Schedule schedule;
    AttachmentList attachments;

    bool operator==(const FinancingRecord &) const = default;
};

// The schedule check before a save (scheduleRefusal): at least one line, and the last line leaves
// less than 0.01 of principal unscheduled (a negative remainder passes).
std::optional<QString> scheduleRefusal(LedgerKind kind, const Schedule &schedule);

// The save's own checks, before the bill number is checked against the other records.
std::optional<QString> saveRefusal(LedgerKind kind, const Schedule &schedule, qint64 clientId);

// The question before saving a schedule with nothing left open.
bool everyLineSettled(const Schedule &schedule);
QString finishQuestion(LedgerKind kind);

// Once money came in, borrower (provider), start date and amount are fixed.
bool headerFrozen(LedgerKind kind, const Schedule &schedule);

// The text of the bill-number refusals.
QString emptyBillIdMessage(); // "请输入单号！"
QString billIdInUseMessage(); // "您输入的单号已经被使用，请使用其他单号！"
QString saveErrorMessage(const QString &reason);
// The number proposed when the record was opened was saved meanwhile by another program (or
// window): whether to save under the day's next number instead.
QString billIdTakenMeanwhileQuestion(const QString &taken, const QString &next);

} // namespace lend
