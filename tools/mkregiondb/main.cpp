// mkregiondb: builds the encrypted region database DB/ZYDBSS.dat (provinces, cities, districts)
// from the TSV files under data/regions, which tools/convert_china_division.py makes. It runs at
// build time only: the program reads the region tree and never fetches or changes it.
//
// Usage: mkregiondb --data DIR --out FILE [--key K]

#include "core/common/appsettings.h"
#include "core/store/database.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <cstdio>
#include <stdexcept>

using namespace lend;

namespace {

class InputError : public std::runtime_error
{
public:
    explicit InputError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

struct Table
{
    QString fileName;
    QStringList columns; // the header row of the file, also the columns inserted
    QString insertSql;
};

const Table kProvinces{QStringLiteral("provinces.tsv"),
                       {QStringLiteral("provinceID"), QStringLiteral("province")},
                       QStringLiteral("INSERT INTO TCustprovince (provinceID, province) "
                                      "VALUES (?, ?)")};
const Table kCities{
    QStringLiteral("cities.tsv"),
    {QStringLiteral("cityID"), QStringLiteral("city"), QStringLiteral("father")},
    QStringLiteral("INSERT INTO TCustcity (cityID, city, father) VALUES (?, ?, ?)")};
const Table kAreas{QStringLiteral("areas.tsv"),
                   {QStringLiteral("area"), QStringLiteral("father"), QStringLiteral("areaID")},
                   QStringLiteral("INSERT INTO TCustarea (area, father, areaID) VALUES (?, ?, ?)")};

// Unique keys catch a doubled code in the data; the indexes on `father` serve the picker, which
// always lists the children of one parent.
const char *const kSchema = R"(
CREATE TABLE TCustprovince (
  provinceID TEXT NOT NULL PRIMARY KEY,
  province   TEXT NOT NULL
);
CREATE TABLE TCustcity (
  ID     INTEGER PRIMARY KEY AUTOINCREMENT,
  cityID TEXT NOT NULL UNIQUE,
  city   TEXT NOT NULL,
  father TEXT NOT NULL
);
CREATE INDEX TCustcity_father ON TCustcity (father);
CREATE TABLE TCustarea (
  area   TEXT NOT NULL,
  father TEXT NOT NULL,
  areaID TEXT NOT NULL UNIQUE
);
CREATE INDEX TCustarea_father ON TCustarea (father);
)";

struct Row
{
    int line;
    QStringList fields;
};

// Reads one UTF-8 TSV file: a header row naming the columns, then one row per entry. The format
// has no quoting, so every row must have exactly the header's fields, none of them empty.
QList<Row> readTable(const QDir &dir, const Table &table)
{
    const QString path = dir.filePath(table.fileName);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw InputError(QStringLiteral("%1: %2").arg(path, file.errorString()));
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(file.readAll());
    if (decoder.hasError())
        throw InputError(QStringLiteral("%1: not UTF-8 text").arg(path));

    QStringList lines = text.split(u'\n');
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    for (QString &line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    if (lines.first().split(u'\t') != table.columns)
        throw InputError(QStringLiteral("%1: the header row must be \"%2\"")
                             .arg(path, table.columns.join(QStringLiteral("\\t"))));

    QList<Row> rows;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const int lineNumber = static_cast<int>(i + 1);
        const QStringList fields = lines.at(i).split(u'\t');
        if (fields.size() != table.columns.size())
            throw InputError(QStringLiteral("%1 line %2: %3 fields instead of %4")
                                 .arg(path)
                                 .arg(lineNumber)
                                 .arg(fields.size())
                                 .arg(table.columns.size()));
        for (const QString &field : fields) {
            if (field.isEmpty())
                throw InputError(
                    QStringLiteral("%1 line %2: empty field").arg(path).arg(lineNumber));
        }
        rows.append({lineNumber, fields});
    }
    return rows;
}

void insertRows(Database &db, const QDir &dir, const Table &table)
{
    Statement insert = db.prepare(table.insertSql);
    for (const Row &row : readTable(dir, table)) {
        insert.reset();
        for (qsizetype i = 0; i < row.fields.size(); ++i)
            insert.bind(static_cast<int>(i + 1), row.fields.at(i));
        try {
            insert.exec();
        } catch (const StoreError &error) {
            throw InputError(QStringLiteral("%1 line %2: %3")
                                 .arg(dir.filePath(table.fileName))
                                 .arg(row.line)
                                 .arg(error.message()));
        }
    }
}

// The tree hangs together through text keys only, so a child whose parent is missing would
// silently vanish from the picker; refuse it here instead.
void checkParents(Database &db, const QString &sql, const QString &what)
{
    Statement orphan = db.prepare(sql);
    if (orphan.step())
        throw InputError(QStringLiteral("%1 %2 names an unknown parent %3")
                             .arg(what, orphan.text(0), orphan.text(1)));
}

void build(const QString &path, const QString &key, const QDir &dataDir)
{
    Database db = Database::open(path, key, Database::OpenMode::CreateIfMissing);
    Transaction transaction(db);
    db.execScript(QString::fromUtf8(kSchema));
    insertRows(db, dataDir, kProvinces);
    insertRows(db, dataDir, kCities);
    insertRows(db, dataDir, kAreas);
    checkParents(db,
                 QStringLiteral("SELECT cityID, father FROM TCustcity WHERE father NOT IN "
                                "(SELECT provinceID FROM TCustprovince) ORDER BY ID LIMIT 1"),
                 QStringLiteral("city"));
    checkParents(db,
                 QStringLiteral("SELECT areaID, father FROM TCustarea WHERE father NOT IN "
                                "(SELECT cityID FROM TCustcity) ORDER BY rowid LIMIT 1"),
                 QStringLiteral("district"));
    transaction.commit();
}

int fail(const QString &message)
{
    std::fprintf(stderr, "mkregiondb: %s\n", message.toUtf8().constData());
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Builds the encrypted region database from the region TSV files."));
    parser.addHelpOption();
    const QCommandLineOption dataOption(QStringLiteral("data"),
                                        QStringLiteral("Folder with provinces.tsv, cities.tsv "
                                                       "and areas.tsv."),
                                        QStringLiteral("DIR"));
    const QCommandLineOption outOption(QStringLiteral("out"),
                                       QStringLiteral("Database file to write (replaced)."),
                                       QStringLiteral("FILE"));
    const QCommandLineOption keyOption(QStringLiteral("key"),
                                       QStringLiteral("Database key; the built-in default key "
                                                      "when not given."),
                                       QStringLiteral("K"));
    parser.addOptions({dataOption, outOption, keyOption});
    parser.process(app);
    if (!parser.positionalArguments().isEmpty())
        return fail(
            QStringLiteral("unexpected argument %1").arg(parser.positionalArguments().first()));
    if (!parser.isSet(dataOption) || !parser.isSet(outOption))
        return fail(QStringLiteral("usage: mkregiondb --data DIR --out FILE [--key K]"));

    const QDir dataDir(parser.value(dataOption));
    const QString out = parser.value(outOption);
    const QString key = parser.isSet(keyOption)
                            ? parser.value(keyOption)
                            : QString::fromLatin1(AppSettings::kDefaultDatabaseKey);

    // Build under a temporary name and swap it in at the end, so a failed build leaves the
    // previous database (or none) rather than a half-filled one.
    const QString building = out + QStringLiteral(".new");
    if (QFile::exists(building) && !QFile::remove(building))
        return fail(QStringLiteral("cannot remove %1").arg(building));
    try {
        build(building, key, dataDir);
    } catch (const std::exception &error) {
        QFile::remove(building);
        return fail(QString::fromUtf8(error.what()));
    }
    if (std::rename(QFile::encodeName(building).constData(), QFile::encodeName(out).constData()) !=
        0) {
        QFile::remove(building);
        return fail(QStringLiteral("cannot replace %1").arg(out));
    }
    return 0;
}
