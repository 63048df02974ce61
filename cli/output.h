// What lendctl prints: rows of cells as a table for people (titles in Chinese, amounts with two
// decimals), as CSV or as JSON for programs (amounts as the shortest text that reads back to
// the same double, so nothing is lost to rounding).
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <optional>

namespace lend::cli {

enum class Format { Table, Csv, Json };

// The option values of --format, in the order of Format.
QStringList formatNames();

// One value of a result row.
class Cell
{
public:
    static Cell text(const QString &value);
    // `shown` replaces the number in the table for people ("第1期"); empty: the number.
    static Cell integer(qint64 value, const QString &shown = {});
    static Cell amount(double yuan);
    // A number shown with a fixed count of decimals for people (rates: 5).
    static Cell decimal(double value, int decimals);
    // An amount that may be missing (GHBJ before any repayment): blank, or null in JSON.
    static Cell amount(std::optional<double> yuan);
    // A yes/no fact: true or false for programs, `shown` for people.
    static Cell flag(bool value, const QString &shown);

    QString forPeople() const;   // amounts "0.00"
    QString forPrograms() const; // amounts at full precision
    QString json() const;
    bool isNumeric() const { return m_kind != Kind::Text && m_kind != Kind::Flag; }

private:
    enum class Kind { Text, Integer, Amount, Missing, Flag };
    Cell(Kind kind, QString text, double number, int decimals = 2)
        : m_kind(kind), m_text(std::move(text)), m_number(number), m_decimals(decimals)
    {
    }
    Kind m_kind;
    QString m_text;
    double m_number;
    int m_decimals;
};

struct Column
{
    QString key;   // CSV header and JSON member name ("YDDate")
    QString title; // table title for people ("约定归还日期")
};

struct Rows
{
    QList<Column> columns;
    QList<QList<Cell>> rows;
};

// One record shown field by field: "title：value" lines for people, an object for programs.
struct Field
{
    QString key;
    QString title;
    Cell value;
};
void writeFields(QTextStream &out, const QList<Field> &fields);
QString jsonFields(const QList<Field> &fields);

// Titles and rows aligned in columns; numbers to the right. Chinese characters count as two
// columns of a terminal.
void writeTable(QTextStream &out, const Rows &rows);
// A header of keys, then one line per row; fields with a comma, quote or line break are quoted.
void writeCsv(QTextStream &out, const Rows &rows);
// An array of objects, one per row, members in column order.
QString jsonArray(const Rows &rows);

// JSON pieces: a quoted and escaped string, a number (null when not finite), and an object of
// members whose values are already JSON text, written in the given order.
QString jsonString(const QString &text);
// A CSV field: quoted, with doubled quotes, when it holds a comma, a quote or a line break.
QString csvField(const QString &text);
QString jsonNumber(double value);
QString jsonObject(const QList<QPair<QString, QString>> &members);

// Message texts of the engine show "\r" as a line break, as a message box does.
QString asLines(const QString &message);
// A refusal or failure instead of a result: {"<key>": message} for programs (the text as the
// engine gives it), the text in lines for people.
void writeMessage(QTextStream &out, Format format, const QString &key, const QString &message);

// Terminal columns taken by a text: two for wide (CJK) characters, one otherwise.
int displayWidth(const QString &text);

} // namespace lend::cli
