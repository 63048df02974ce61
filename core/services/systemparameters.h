// The parameters window's engine: the TPara fields it edits and the text-message template
// DB/CKSMS.TXT, read together and saved together.
#pragma once

#include "core/services/serviceoutcome.h"
#include "core/store/database.h"
#include "core/store/datafolder.h"
#include "core/store/parameterstore.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace lend {

// The window's entries as typed.
struct ParameterEntries
{
    QString businessName;
    QString displayName;
    QString hintDaysText;    // the lead-time box, at most three digits
    int overdueChoice = 0;   // index into SystemParameters::overdueChoices()
    QString messageTemplate; // lines separated by '\n'
    bool operator==(const ParameterEntries &) const = default;
};

class SystemParameters
{
public:
    SystemParameters(Database &db, DataFolder folder) : m_db(db), m_folder(std::move(folder)) {}

    // The overdue-interest switch's entries; the index is the stored YQLXCalc.
    static QStringList overdueChoices();
    // The template shown when DB/CKSMS.TXT does not exist.
    static QString defaultMessageTemplate();
    static QString templatePath(const DataFolder &folder);
    static constexpr int kTemplateLimit = 280; // characters of the template box
    static constexpr int kHintDaysDigits = 3;
    // The placeholders the window's three buttons insert.
    static QString customerPlaceholder() { return QStringLiteral("[顾客名称]"); }
    static QString dueDatePlaceholder() { return QStringLiteral("[约定日期]"); }
    static QString amountPlaceholder() { return QStringLiteral("[还贷金额]"); }

    // The stored values; a value that cannot be read shows empty (the lead time and the switch
    // as 0), and the default template stands in for a missing file.
    ParameterEntries load() const;

    // What is stored for the entries: the company name trimmed, an empty display name as one
    // blank, the lead time with blanks removed and empty as 0. Nothing when the lead time is no
    // whole number of at most three digits or the switch is out of range.
    static std::optional<ParameterSettings> settingsOf(const ParameterEntries &entries);

    // Stores the TPara fields and writes the template file, all or nothing: the row is written
    // in a transaction that commits only once the file is in place. On failure the message is
    // "存储数据发生错误！" and the reason says why.
    ServiceOutcome save(const ParameterEntries &entries);

private:
    Database &m_db;
    DataFolder m_folder;
};

} // namespace lend
