/*
 * Reads and writes the parameters window's values. load merges the stored parameter row with the
 * template file and falls back to defaults whenever a read fails. save first checks the entries
 * through settingsOf, then stores the row and rewrites the template inside one transaction.
 * settingsOf is static and touches no store, so the window can check entries before saving.
 */
#include "core/services/systemparameters.h"

#include "core/common/fileerror.h"
#include "core/common/gbk.h"
#include "core/common/numbertext.h"

#include <QFileInfo>

namespace lend {

QStringList SystemParameters::overdueChoices()
{
    return {QStringLiteral("不启用（超过约定未归还的利息额不重新计算利息）"),
            QStringLiteral("启用")};
}

QString SystemParameters::defaultMessageTemplate()
{
    return QStringList{QStringLiteral("尊敬的[顾客名称]顾客，您在[约定日期]有一笔贷款需"),
                       QStringLiteral("要归还，归还金额为[还贷金额]，请及时归还以免影响"),
                       QStringLiteral("您的信用等级。")}
        .join(u'\n');
}

QString SystemParameters::templatePath(const DataFolder &folder)
{
    return folder.dbFolder() + QStringLiteral("CKSMS.TXT");
}

ParameterEntries SystemParameters::load() const
{
    ParameterEntries entries;
    // Set before the read, so a missing row or a StoreError still leaves the lead-time box showing
    // 0.
    entries.hintDaysText = QStringLiteral("0");
    try {
        if (const std::optional<Parameters> p = ParameterStore(m_db).load()) {
            entries.businessName = p->businessName;
            entries.displayName = p->displayName;
            entries.hintDaysText = QString::number(p->hintDays);
            // A stored index outside the list falls back to 0, so the switch always has a valid
            // entry; with two choices, for example, -1 or 2 both become 0.
            entries.overdueChoice =
                p->overdueCalcOn >= 0 && p->overdueCalcOn < overdueChoices().size()
                    ? p->overdueCalcOn
                    : 0;
        }
    } catch (const StoreError &) {
        // Each value then shows as the empty answer of a failed read.
    }
    // Assigned first, so a missing file and a FileError both leave the default in place.
    entries.messageTemplate = defaultMessageTemplate();
    const QString path = templatePath(m_folder);
    if (QFileInfo::exists(path)) {
        try {
            entries.messageTemplate = readGbkLines(path).join(u'\n');
        } catch (const FileError &) {
            // An unreadable template is shown as the default one, as a missing file is.
        }
    }
    return entries;
}

std::optional<ParameterSettings> SystemParameters::settingsOf(const ParameterEntries &entries)
{
    const QString days = normalizeNumberText(entries.hintDaysText);
    bool isNumber = false;
    const int hintDays = days.toInt(&isNumber);
    // The length is checked on the normalized text, so "1000" fails as four digits; "-1" parses
    // but is refused by the sign check.
    if (!isNumber || hintDays < 0 || days.size() > kHintDaysDigits)
        return std::nullopt;
    if (entries.overdueChoice < 0 || entries.overdueChoice >= overdueChoices().size())
        return std::nullopt;
    ParameterSettings settings;
    settings.businessName = entries.businessName.trimmed();
    // Only an empty display name is replaced; unlike businessName it is not trimmed, so a name of
    // blanks is stored as typed.
    settings.displayName =
        entries.displayName.isEmpty() ? QStringLiteral(" ") : entries.displayName;
    settings.hintDays = hintDays;
    settings.overdueCalcOn = entries.overdueChoice;
    return settings;
}

ServiceOutcome SystemParameters::save(const ParameterEntries &entries)
{
    const QString failed = QStringLiteral("存储数据发生错误！");
    const std::optional<ParameterSettings> settings = settingsOf(entries);
    if (!settings)
        return {false, failed, QStringLiteral("催款提前提醒天数须为不超过三位的整数")};
    try {
        Transaction tx(m_db);
        ParameterStore(m_db).saveSettings(*settings);
        // Splitting an empty string would give one empty line, so an empty template writes no
        // lines at all.
        const QStringList lines = entries.messageTemplate.isEmpty()
                                      ? QStringList()
                                      : entries.messageTemplate.split(u'\n');
        writeGbkLines(templatePath(m_folder), lines);
        // The commit follows the file write, so a FileError from writeGbkLines leaves the
        // transaction uncommitted.
        tx.commit();
    } catch (const StoreError &e) {
        return {false, failed, e.message()};
    } catch (const FileError &e) {
        return {false, failed, e.message()};
    }
    return {true, QString(), QString()};
}

} // namespace lend
