#include "core/store/schema.h"

#include "core/ledger/lprhistory.h"

#include <QHash>
#include <iterator>

namespace lend {

namespace {

// Types follow the data model: AUTOINCREMENT keys, INTEGER, DOUBLE, DATETIME (ISO 8601 text),
// VARCHAR(n) for bounded texts and TEXT for memos and unbounded texts.
// Indexes of the agreement lines serve the lists on a book of millions of lines: YCGHLX rides in
// the MainID index so a loan's overdue-interest total is read from the index alone; GHStu with
// YDDate finds the open lines of a date range; the partial indexes hold only the open lines of
// each loan (financing record) in date order, so its earliest open line is one index step.
const char *const kVersion1 = R"SQL(
CREATE TABLE TDKMain (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  BillID VARCHAR(50),
  ClientID INTEGER,
  OcrDate DATETIME,
  JDStart DATETIME,
  JDEnd DATETIME,
  Total DOUBLE,
  LLType INTEGER,
  LLRate DOUBLE,
  RLL DOUBLE,
  JDStyle INTEGER,
  SalerID INTEGER,
  ZJCode VARCHAR(50),
  UseFor VARCHAR(150),
  Industry VARCHAR(50),
  ClientType VARCHAR(50),
  MortgageAssets VARCHAR(150),
  XYXT VARCHAR(50),
  YWJB VARCHAR(50),
  YingHTotal DOUBLE,
  YiHTotal DOUBLE,
  FinStu INTEGER,
  desp TEXT,
  ML DOUBLE,
  MLFin DOUBLE,
  FDJX INTEGER,
  SZStu INTEGER
);
CREATE TABLE TDKYDDetail (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  MainID INTEGER,
  BillID VARCHAR(50),
  SortIdx INTEGER,
  YDDate DATETIME,
  BJLift DOUBLE,
  PayBJ DOUBLE,
  PayLX DOUBLE,
  PayTotal DOUBLE,
  GHStu INTEGER,
  GHTotal DOUBLE,
  GHBJ DOUBLE,
  GHLX DOUBLE,
  NeedGH DOUBLE,
  YCGHLX DOUBLE,
  YCGHLXGHStu INTEGER,
  RLL DOUBLE,
  RecentTZDate DATETIME,
  RecentTZDesp VARCHAR(250)
);
CREATE TABLE TRZMain (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  BillID VARCHAR(50),
  ClientID INTEGER,
  OcrDate DATETIME,
  RZStart DATETIME,
  RZEnd DATETIME,
  Total DOUBLE,
  YiHTotal DOUBLE,
  LLType INTEGER,
  LLRate DOUBLE,
  RLL DOUBLE,
  SalerID INTEGER,
  Desp VARCHAR(250),
  FinStu INTEGER,
  ZJCode VARCHAR(50),
  YWJB VARCHAR(50)
);
CREATE TABLE TRZDetail (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  MainID INTEGER,
  BillID VARCHAR(50),
  SortIdx INTEGER,
  YDDate DATETIME,
  BJLift DOUBLE,
  PayBJ DOUBLE,
  PayLX DOUBLE,
  PayTotal DOUBLE,
  GHStu INTEGER,
  GHTotal DOUBLE,
  GHBJ DOUBLE,
  GHLX DOUBLE,
  NeedGH DOUBLE
);
CREATE TABLE TBuy (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Name VARCHAR(150),
  Code VARCHAR(150),
  NameJC VARCHAR(150),
  AreaClass INTEGER,
  City VARCHAR(250),
  LinkName VARCHAR(150),
  Sex INTEGER,
  Mobile VARCHAR(150),
  SFCode VARCHAR(150),
  Tel VARCHAR(150),
  EMail VARCHAR(150),
  Fax VARCHAR(150),
  Address VARCHAR(100),
  PostCode VARCHAR(50),
  HomePage VARCHAR(250),
  Bank VARCHAR(20),
  BankNo VARCHAR(20),
  FR VARCHAR(50),
  ZCZB VARCHAR(50),
  JYFW VARCHAR(250),
  Desp VARCHAR(250),
  SalerID INTEGER,
  UserType INTEGER,
  TrackStu INTEGER,
  ClientType INTEGER
);
CREATE TABLE TBuyLinker (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  MainID INTEGER,
  Name VARCHAR(50),
  Duty VARCHAR(50),
  SFCode VARCHAR(50),
  Email VARCHAR(50),
  WorkTel VARCHAR(50),
  Mobile VARCHAR(50),
  Fax VARCHAR(50)
);
CREATE TABLE TProvider (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  ClientName VARCHAR(50),
  ClientCode VARCHAR(50),
  TypeCode VARCHAR(50),
  MainType INTEGER,
  LinkName VARCHAR(50),
  Tele VARCHAR(50),
  MobileCode VARCHAR(50),
  Address VARCHAR(250),
  PostCode VARCHAR(50),
  EMail VARCHAR(50),
  Fax VARCHAR(50),
  HomePage VARCHAR(250),
  Bank VARCHAR(50),
  BankNo VARCHAR(50),
  TaxCode VARCHAR(50),
  Desp VARCHAR(250),
  PayStyle VARCHAR(50)
);
CREATE TABLE TProviderClass (
  TypeCode VARCHAR(50) PRIMARY KEY,
  TypeName VARCHAR(50),
  ParTypeCode VARCHAR(50),
  nLeveal INTEGER
);
CREATE TABLE TDKFJ (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  BillID VARCHAR(50),
  FJName VARCHAR(250),
  ExdNAME VARCHAR(50),
  FileName VARCHAR(250)
);
CREATE TABLE TPara (
  EntName VARCHAR(250),
  SoftName VARCHAR(250),
  TQHintDays INTEGER,
  YQLXCalc INTEGER,
  LogPass VARCHAR(250),
  LastDKPdDate DATETIME,
  ClientVer VARCHAR(50)
);

CREATE UNIQUE INDEX TDKMain_BillID ON TDKMain(BillID);
CREATE INDEX TDKMain_ClientID ON TDKMain(ClientID);
CREATE INDEX TDKYDDetail_MainID ON TDKYDDetail(MainID, YCGHLX);
CREATE INDEX TDKYDDetail_BillID ON TDKYDDetail(BillID);
CREATE INDEX TDKYDDetail_YDDate ON TDKYDDetail(YDDate);
CREATE INDEX TDKYDDetail_GHStu ON TDKYDDetail(GHStu, YDDate);
CREATE INDEX TDKYDDetail_OpenByLoan ON TDKYDDetail(MainID, YDDate) WHERE GHStu = 0 OR GHStu = 2;
CREATE UNIQUE INDEX TRZMain_BillID ON TRZMain(BillID);
CREATE INDEX TRZMain_ClientID ON TRZMain(ClientID);
CREATE INDEX TRZDetail_MainID ON TRZDetail(MainID);
CREATE INDEX TRZDetail_BillID ON TRZDetail(BillID);
CREATE INDEX TRZDetail_YDDate ON TRZDetail(YDDate);
CREATE INDEX TRZDetail_GHStu ON TRZDetail(GHStu, YDDate);
CREATE INDEX TRZDetail_OpenByRecord ON TRZDetail(MainID, YDDate) WHERE GHStu = 0;
CREATE INDEX TBuyLinker_MainID ON TBuyLinker(MainID);
CREATE INDEX TProvider_TypeCode ON TProvider(TypeCode);
CREATE INDEX TDKFJ_BillID ON TDKFJ(BillID);
)SQL";

// Version 2: the one-year LPR history behind the legal rate check, one row per publication.
const char *const kVersion2 = R"SQL(
CREATE TABLE TLPR (
  LPRDate DATETIME PRIMARY KEY,
  LPRRate DOUBLE
);
)SQL";

void fillPublishedLpr(Database &db)
{
    Statement insert =
        db.prepare(QStringLiteral("INSERT INTO TLPR (LPRDate, LPRRate) VALUES (?, ?)"));
    for (const LprEntry &entry : publishedLpr()) {
        insert.bind(1, entry.date).bind(2, entry.rate).exec();
        insert.reset();
    }
}

// Version 3: covering indexes that hold exactly the columns the busiest reads take, so those
// reads stay off the table pages. The figures of every loan line in loan and key order serve
// the loan report, the fund position and each listed loan's schedule; the open lines by state
// and agreed date (partial: settled lines never appear in the due list) serve the due list and
// the overdue run's count; the loan's party and give-up flag by bill number serve the due list's join, and
// each loan's party and amount in key order the loan report; each loan's open lines by date
// hold what the loan list shows of the earliest one.
const char *const kVersion3 = R"SQL(
CREATE INDEX TDKYDDetail_Figures
  ON TDKYDDetail(MainID, ID, YDDate, GHStu, PayBJ, PayLX, PayTotal, BJLift, GHBJ, GHLX);
CREATE INDEX TDKYDDetail_OpenByDate
  ON TDKYDDetail(GHStu, YDDate, MainID, BillID, SortIdx, BJLift, PayBJ, PayLX, PayTotal,
                 GHTotal, NeedGH, YCGHLX, YCGHLXGHStu, RecentTZDate, RecentTZDesp, GHBJ, GHLX)
  WHERE GHStu = 0 OR GHStu = 2;
CREATE INDEX TDKMain_BillIDParty ON TDKMain(BillID, ClientID, SZStu);
CREATE INDEX TDKMain_Figures ON TDKMain(ID, ClientID, Total);
DROP INDEX TDKYDDetail_OpenByLoan;
CREATE INDEX TDKYDDetail_OpenByLoan
  ON TDKYDDetail(MainID, YDDate, ID, GHStu, PayTotal, GHTotal, YCGHLXGHStu)
  WHERE GHStu = 0 OR GHStu = 2;
)SQL";

// One step from version k-1 to k: its script, then the rows it starts with.
struct UpgradeStep
{
    const char *script;
    void (*fill)(Database &db);
};

// The steps for k = 2, 3, ...; a new database is version 1 with every step applied, so a new
// and an upgraded data folder have the same structure.
const UpgradeStep kUpgrades[] = {{kVersion2, fillPublishedLpr}, {kVersion3, nullptr}};
static_assert(std::size(kUpgrades) == Schema::kCurrentVersion - 1);

void applyStep(Database &db, const UpgradeStep &step)
{
    db.execScript(QString::fromUtf8(step.script));
    if (step.fill)
        step.fill(db);
}

} // namespace

void Schema::create(Database &db, const QString &clientVersion)
{
    Transaction tx(db);
    db.execScript(QString::fromUtf8(kVersion1));
    for (const UpgradeStep &step : kUpgrades)
        applyStep(db, step);
    db.prepare(QStringLiteral("INSERT INTO TPara (EntName, SoftName, TQHintDays, YQLXCalc, "
                              "LogPass, LastDKPdDate, ClientVer) VALUES (?, ?, ?, ?, ?, ?, ?)"))
        .bind(1, QString())
        .bind(2, QStringLiteral("禾川民间借贷管理软件"))
        .bind(3, 10)
        .bind(4, 0)
        .bind(5, QString())
        .bindNull(6)
        .bind(7, clientVersion)
        .exec();
    db.execScript(QStringLiteral("PRAGMA user_version = %1").arg(kCurrentVersion));
    tx.commit();
}

int Schema::version(Database &db)
{
    auto st = db.prepare(QStringLiteral("PRAGMA user_version"));
    return st.step() ? static_cast<int>(st.integer(0)) : 0;
}

void Schema::upgrade(Database &db)
{
    const int from = version(db);
    if (from > kCurrentVersion)
        throw StoreError(QStringLiteral("数据库结构版本 %1 高于本程序支持的版本 %2，请升级程序。")
                             .arg(from)
                             .arg(kCurrentVersion));
    if (from == kCurrentVersion)
        return;
    if (from < 1)
        throw StoreError(QStringLiteral("数据库文件不是本系统的数据库。"));
    Transaction tx(db);
    for (int v = from + 1; v <= kCurrentVersion; ++v)
        applyStep(db, kUpgrades[v - 2]);
    db.execScript(QStringLiteral("PRAGMA user_version = %1").arg(kCurrentVersion));
    tx.commit();
}

namespace {

QStringList columnsIn(Database &db, const QString &table)
{
    Statement st = db.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)"));
    st.bind(1, table);
    QStringList names;
    while (st.step())
        names << st.text(0);
    return names;
}

// Every table of the current structure with its columns, read from a database in memory that
// the creation script builds, so the check never drifts from the script.
QList<QPair<QString, QStringList>> currentStructure()
{
    Database reference = Database::open(QStringLiteral(":memory:"), QStringLiteral("structure"),
                                        Database::OpenMode::CreateIfMissing);
    reference.execScript(QString::fromUtf8(kVersion1));
    QList<QPair<QString, QStringList>> tables;
    Statement st = reference.prepare(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' "
        "ORDER BY rowid"));
    while (st.step())
        tables.append({st.text(0), {}});
    for (auto &table : tables)
        table.second = columnsIn(reference, table.first);
    return tables;
}

} // namespace

std::optional<int> Schema::textWidth(const QString &tableColumn)
{
    static const QHash<QString, int> widths = [] {
        Database reference = Database::open(QStringLiteral(":memory:"), QStringLiteral("structure"),
                                            Database::OpenMode::CreateIfMissing);
        reference.execScript(QString::fromUtf8(kVersion1));
        QHash<QString, int> found;
        Statement st = reference.prepare(QStringLiteral(
            "SELECT m.name, c.name, c.type FROM sqlite_master m, pragma_table_info(m.name) c "
            "WHERE m.type = 'table' AND c.type LIKE 'VARCHAR(%)'"));
        while (st.step()) {
            const QString type = st.text(2);
            const int open = type.indexOf(u'(');
            found.insert(st.text(0) + u'.' + st.text(1),
                         type.mid(open + 1, type.size() - open - 2).toInt());
        }
        return found;
    }();
    const auto it = widths.constFind(tableColumn);
    if (it == widths.constEnd())
        return std::nullopt;
    return *it;
}

QStringList Schema::missingParts(Database &db)
{
    static const QList<QPair<QString, QStringList>> structure = currentStructure();
    QStringList missing;
    for (const auto &[table, columns] : structure) {
        const QStringList present = columnsIn(db, table);
        if (present.isEmpty()) {
            missing << table;
            continue;
        }
        for (const QString &column : columns)
            if (!present.contains(column, Qt::CaseInsensitive))
                missing << table + u'.' + column;
    }
    return missing;
}

QString Schema::missingPartsMessage(const QStringList &missing)
{
    const int shown = 5;
    QString list = QStringList(missing.mid(0, shown)).join(QStringLiteral("、"));
    if (missing.size() > shown)
        list += QStringLiteral(" 等 %1 项").arg(missing.size());
    return QStringLiteral("数据库文件不完整，缺少表或字段：%1。请从备份还原数据库。").arg(list);
}

QStringList Schema::tableNames()
{
    return {QStringLiteral("TDKMain"),   QStringLiteral("TDKYDDetail"),
            QStringLiteral("TRZMain"),   QStringLiteral("TRZDetail"),
            QStringLiteral("TBuy"),      QStringLiteral("TBuyLinker"),
            QStringLiteral("TProvider"), QStringLiteral("TProviderClass"),
            QStringLiteral("TDKFJ"),     QStringLiteral("TPara"),
            QStringLiteral("TLPR")};
}

} // namespace lend
