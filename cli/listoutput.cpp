/*
 * Turns query values into ListCell objects that keep three renderings apart: the Cell value for
 * programs, an optional text for people (m_shown) and an optional JSON override, plus the number a
 * footer sum may add. writeList prints a complete ListRows as a table with an optional footer row,
 * as CSV from the values for programs, or as a JSON array of objects keyed by column. ListStream
 * writes the same CSV or JSON one row at a time and needs finish() after the last add.
 * writeOutcome prints a command's result, and listFormatOf reads --format with table as the
 * default.
 */
#include "cli/listoutput.h"

#include <algorithm>

namespace lend::cli {

namespace {

// The notice history on one line of the table.
ListCell linesCell(const QString &text)
{
    // "\r\n" is replaced before the lone '\r' and '\n', so a Windows line break becomes one
    // separator, not two: "a\r\nb" becomes "a / b".
    QString oneLine = text;
    oneLine.replace(QStringLiteral("\r\n"), QStringLiteral(" / "));
    oneLine.replace(u'\r', QStringLiteral(" / "));
    oneLine.replace(u'\n', QStringLiteral(" / "));
    // Only a text that actually changed gets a text of its own, so CSV and JSON keep the original
    // line breaks while the table stays on one line.
    return oneLine == text ? ListCell::text(text) : ListCell::text(text).shownAs(oneLine);
}

} // namespace

ListCell ListCell::text(const QString &value)
{
    return ListCell(Cell::text(value));
}

ListCell ListCell::integer(qint64 value)
{
    return ListCell(Cell::integer(value));
}

ListCell ListCell::code(int value, const QString &caption)
{
    // The cell keeps the number, so CSV and JSON print the code while only the table shows the
    // caption.
    ListCell cell(Cell::integer(value));
    // An unknown code shows as its number, as the text beside a code is a caption.
    cell.m_shown = caption.isEmpty() ? QString::number(value) : caption;
    return cell;
}

ListCell ListCell::amount(double yuan)
{
    ListCell cell(Cell::amount(yuan));
    // Only amount and decimal set m_number, so theirs are the only cells a Sum footer adds.
    cell.m_number = yuan;
    return cell;
}

ListCell ListCell::decimal(double value, int decimals)
{
    ListCell cell(Cell::decimal(value, decimals));
    cell.m_number = value;
    return cell;
}

ListCell ListCell::texts(const QStringList &values)
{
    // CSV gets the texts one per line through the underlying text cell, the table joins them with
    // "、" and JSON gets the array built here: {"甲","乙"} shows as "甲、乙" and serializes as
    // ["甲","乙"].
    ListCell cell = text(values.join(u'\n'));
    cell.m_shown = values.join(QStringLiteral("、"));
    QStringList items;
    for (const QString &value : values)
        items << jsonString(value);
    cell.m_json = u'[' + items.join(u',') + u']';
    return cell;
}

ListCell ListCell::flag(bool value, const QString &caption)
{
    return ListCell(Cell::flag(value, caption));
}

ListCell ListCell::date(const std::optional<DateTime> &at)
{
    // An absent date gives the default ListCell, blank in the table and null in JSON.
    return at ? text(at->date().toIso()) : ListCell();
}

ListCell ListCell::dateTime(const std::optional<DateTime> &at)
{
    return at ? text(at->toIsoDateTime()) : ListCell();
}

ListCell ListCell::ofColumn(const ColumnValue &value, ColumnKind kind, int decimals,
                            const QStringList &codeCaptions, const QStringList &codeNames)
{
    // An empty value gives a blank cell whatever the kind; the value_or defaults below only apply
    // when the value holds another type than the kind expects.
    if (value.isEmpty())
        return {};
    switch (kind) {
    case ColumnKind::Text:
        return text(value.text().value_or(QString()));
    case ColumnKind::Lines:
        return linesCell(value.text().value_or(QString()));
    case ColumnKind::Integer:
        return integer(value.integer().value_or(0));
    case ColumnKind::Amount:
        return amount(value.number().value_or(0.0));
    case ColumnKind::Decimal:
        return decimal(value.number().value_or(0.0), decimals);
    case ColumnKind::Date:
        return date(value.dateTime());
    case ColumnKind::DateTime:
        return dateTime(value.dateTime());
    case ColumnKind::Code: {
        // Example: code 1 with captions {"月","季"} shows "季"; code 5 or a negative code finds no
        // caption and, without a name, shows its number.
        const int code = static_cast<int>(value.integer().value_or(0));
        // An unknown code shows as its number.
        const QString caption =
            code >= 0 && code < codeCaptions.size() ? codeCaptions.at(code) : QString();
        const QString shown = QString(caption).remove(u'\t');
        // With a name for the code, programs get the name as text and the table gets the caption,
        // or the name itself when the caption is empty.
        if (code >= 0 && code < codeNames.size())
            return text(codeNames.at(code)).shownAs(shown.isEmpty() ? codeNames.at(code) : shown);
        return ListCell::code(code, shown);
    }
    }
    return {};
}

ListCell ListCell::shownAs(const QString &people) const
{
    ListCell cell = *this;
    cell.m_shown = people;
    // Alignment follows the underlying value, so a number given a text of its own still lines up
    // with the other numbers.
    cell.m_rightAligned = m_cell.isNumeric();
    return cell;
}

Cell ListCell::forTable() const
{
    if (m_shown.isEmpty())
        return m_cell;
    // Cell::integer shows `shown` in place of its number, aligned with the numbers.
    return m_rightAligned ? Cell::integer(0, m_shown) : Cell::text(m_shown);
}

QString ListCell::forCsv() const
{
    // CSV never sees m_shown: a code prints its number and a decimal its full precision.
    return m_cell.forPrograms();
}

QString ListCell::json() const
{
    // Only texts() sets m_json; every other cell uses the JSON of its value.
    return m_json.isEmpty() ? m_cell.json() : m_json;
}

namespace {

bool hasFooter(const ListRows &rows)
{
    return std::any_of(rows.columns.begin(), rows.columns.end(), [](const ListRows::Column &c) {
        return c.footer.kind != ColumnFooter::Kind::None;
    });
}

// A sum stays blank over no values.
Cell footerCell(const ListRows &rows, qsizetype column)
{
    const ColumnFooter &footer = rows.columns.at(column).footer;
    switch (footer.kind) {
    case ColumnFooter::Kind::None:
        break;
    case ColumnFooter::Kind::Text:
        return Cell::text(footer.text);
    case ColumnFooter::Kind::Count:
        return Cell::text(footer.countText(rows.rows.size()));
    case ColumnFooter::Kind::Sum: {
        std::optional<double> sum;
        // Text, integer, code and blank cells carry no number and are skipped: amounts 100.5, a
        // blank and 20 give 120.5.
        for (const QList<ListCell> &row : rows.rows) {
            if (const auto value = row.at(column).number())
                sum = sum.value_or(0.0) + *value;
        }
        if (sum)
            return Cell::amount(*sum);
        break;
    }
    }
    return Cell::text(QString());
}

Rows tableRows(const ListRows &rows)
{
    Rows table;
    for (const ListRows::Column &column : rows.columns)
        table.columns.append({column.key, column.title});
    for (const QList<ListCell> &row : rows.rows) {
        QList<Cell> cells;
        for (const ListCell &cell : row)
            cells.append(cell.forTable());
        table.rows.append(cells);
    }
    // An empty list gets no footer row, so no count or sum prints under zero rows.
    if (!rows.rows.isEmpty() && hasFooter(rows)) {
        QList<Cell> footer;
        for (qsizetype c = 0; c < rows.columns.size(); ++c)
            footer.append(footerCell(rows, c));
        table.rows.append(footer);
    }
    return table;
}

// CSV quoting as output.h writes it, over the values for programs.
Rows csvRows(const ListRows &rows)
{
    Rows csv;
    for (const ListRows::Column &column : rows.columns)
        csv.columns.append({column.key, column.title});
    for (const QList<ListCell> &row : rows.rows) {
        QList<Cell> cells;
        for (const ListCell &cell : row)
            cells.append(Cell::text(cell.forCsv()));
        csv.rows.append(cells);
    }
    return csv;
}

} // namespace

QString jsonRows(const ListRows &rows)
{
    QStringList objects;
    for (const QList<ListCell> &row : rows.rows) {
        QList<QPair<QString, QString>> members;
        for (qsizetype c = 0; c < rows.columns.size(); ++c)
            members.append({rows.columns.at(c).key, row.at(c).json()});
        objects << jsonObject(members);
    }
    return u'[' + objects.join(u',') + u']';
}

void writeList(QTextStream &out, Format format, const ListRows &rows)
{
    switch (format) {
    case Format::Table:
        writeTable(out, tableRows(rows));
        break;
    case Format::Csv:
        writeCsv(out, csvRows(rows));
        break;
    case Format::Json:
        out << jsonRows(rows) << '\n';
        break;
    }
}

ListStream::ListStream(QTextStream &out, Format format, QList<ListRows::Column> columns)
    : m_out(out), m_format(format), m_columns(std::move(columns))
{
    // The CSV header is written at once and uses the column keys, not the titles.
    if (m_format == Format::Csv) {
        QStringList keys;
        for (const ListRows::Column &column : m_columns)
            keys << csvField(column.key);
        m_out << keys.join(u',') << '\n';
    } else {
        // Every format other than CSV opens a JSON array here, which finish() closes.
        m_out << u'[';
    }
}

void ListStream::add(const QList<ListCell> &cells)
{
    if (m_format == Format::Csv) {
        QStringList fields;
        for (const ListCell &cell : cells)
            fields << csvField(cell.forCsv());
        m_out << fields.join(u',') << '\n';
        return;
    }
    QList<QPair<QString, QString>> members;
    for (qsizetype c = 0; c < m_columns.size(); ++c)
        members.append({m_columns.at(c).key, cells.at(c).json()});
    // A comma goes before every object but the first, matching the join in jsonRows.
    if (!m_first)
        m_out << u',';
    m_out << jsonObject(members);
    m_first = false;
}

void ListStream::finish()
{
    // Without this call the JSON array stays open.
    if (m_format == Format::Json)
        m_out << "]\n";
}

void writeOutcome(QTextStream &out, Format format, const QString &sentence,
                  const QList<Fact> &facts)
{
    switch (format) {
    case Format::Table:
        // The table form prints only the sentence; the facts reach only CSV and JSON.
        out << sentence << '\n';
        break;
    case Format::Csv: {
        ListRows rows;
        QList<ListCell> values;
        for (const Fact &fact : facts) {
            // The facts become a one-row list in fact order, with their keys as columns and no
            // titles.
            rows.columns.append({fact.key, QString()});
            values.append(fact.value);
        }
        rows.rows.append(values);
        writeList(out, format, rows);
        break;
    }
    case Format::Json: {
        QList<QPair<QString, QString>> members;
        for (const Fact &fact : facts)
            members.append({fact.key, fact.value.json()});
        out << jsonObject(members) << '\n';
        break;
    }
    }
}

OptionDef listFormatOption()
{
    return {QStringLiteral("format"), QStringLiteral("FORMAT"),
            QStringLiteral("table（默认）、csv 或 json")};
}

Format listFormatOf(const Arguments &args)
{
    // The chosen name's position in formatNames() becomes the Format, so that list must follow the
    // enum's order.
    return args.isSet(QStringLiteral("format"))
               ? Format(args.choice(QStringLiteral("format"), formatNames()))
               : Format::Table;
}

} // namespace lend::cli
