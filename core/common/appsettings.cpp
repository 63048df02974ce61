/*
 * Each getter opens the INI file at filePath() anew through the file-scoped read helper and
 * returns the text stored under its key. A missing or empty value gives the getter's built-in
 * default. Nothing is cached, so an edit to the file shows on the next call. Only dailyBackupKeep
 * turns its text into a number.
 */
#include "core/common/appsettings.h"

#include "core/common/updatesignature.h"

#include <QSettings>
#include <QStandardPaths>

namespace lend {

namespace {
QString read(const char *key, const QString &fallback)
{
    // A fresh QSettings on each call means the getters share no state.
    QSettings settings(AppSettings::filePath(), QSettings::IniFormat);
    const QString value = settings.value(QLatin1String(key)).toString();
    // An empty value counts as missing, so a key written as "key=" still yields the fallback.
    return value.isEmpty() ? fallback : value;
}
} // namespace

QString AppSettings::filePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/lend/lend.ini");
}

QString AppSettings::databaseKey()
{
    return read("database/key", QString::fromLatin1(kDefaultDatabaseKey));
}

QString AppSettings::updateServer()
{
    return read("update/server", QStringLiteral("http://127.0.0.1:8080/update/"));
}

QString AppSettings::updatePublicKey()
{
    return read("update/publicKey", QString::fromLatin1(UpdateSignature::kBuiltInPublicKey));
}

QString AppSettings::smsGateway()
{
    return read("sms/gateway", QStringLiteral("http://127.0.0.1:8081/sms"));
}

int AppSettings::dailyBackupKeep()
{
    bool isNumber = false;
    const int keep = read("backup/keep", QString()).toInt(&isNumber);
    // Example: "0", "-3" or "ten" each give kDefaultDailyBackupKeep, while "7" gives 7.
    return isNumber && keep > 0 ? keep : kDefaultDailyBackupKeep;
}

QString AppSettings::makerNotice()
{
    return read("about/notice", QStringLiteral("本软件供民间借贷业务登记与管理使用。"));
}

QString AppSettings::makerTelephone()
{
    return read("about/telephone", QStringLiteral("联系电话：请向软件提供方索取"));
}

QString AppSettings::makerWebSite()
{
    return read("about/website", QStringLiteral("https://www.example.com/"));
}

} // namespace lend
