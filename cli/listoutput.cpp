#include "cli/listoutput.h"

namespace lend::cli {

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
    ListCell cell(Cell::integer(value));
    // An unknown code shows as its number, as the text beside a code is a caption.
    cell.m_shown = caption.isEmpty() ? QString::number(value) : caption;
    return cell;
}

ListCell ListCell::code(const std::optional<int> &value, const QStringList &captions)
{
    if (!value)
        return {};
    return code(*value, *value >= 0 && *value < captions.size() ? captions.at(*value) : QString());
}

ListCell ListCell::amount(double yuan)
{
    ListCell cell(Cell::amount(yuan));
    cell.m_number = yuan;
    return cell;
}

ListCell ListCell::amount(const std::optional<double> &yuan)
{
    return yuan ? amount(*yuan) : ListCell();
}

ListCell ListCell::rate(double percent)
{
    return ListCell(Cell::decimal(percent, 4));
}

ListCell ListCell::texts(const QStringList &values)
{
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
    return at ? text(at->date().toIso()) : ListCell();
}

ListCell ListCell::dateTime(const std::optional<DateTime> &at)
{
    return at ? text(at->toIsoDateTime()) : ListCell();
}

ListCell ListCell::shownAs(const QString &people) const
{
    ListCell cell = *this;
    cell.m_shown = people;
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
    return m_cell.forPrograms();
}

QString ListCell::json() const
{
    return m_json.isEmpty() ? m_cell.json() : m_json;
}

namespace {

QList<Cell> footerOf(const ListRows &rows)
{
    const qsizetype count = rows.columns.size();
    QList<Cell> footer(count, Cell::text(QString()));
    for (qsizetype c = 0; c < count; ++c) {
        if (!rows.columns.at(c).summed)
            continue;
        std::optional<double> sum;
        for (const QList<ListCell> &row : rows.rows) {
            if (const auto value = row.at(c).number())
                sum = sum.value_or(0.0) + *value;
        }
        if (sum)
            footer[c] = Cell::amount(*sum);
    }
    const QString countText = rows.countFormat.arg(rows.rows.size());
    if (rows.countColumn == 0) {
        footer[0] = Cell::text(QStringLiteral("合计") + countText);
    } else {
        footer[0] = Cell::text(QStringLiteral("合计"));
        footer[rows.countColumn] = Cell::text(countText);
    }
    return footer;
}

Rows tableRows(const ListRows &rows)
{
    Rows table;
    for (const ListColumn &column : rows.columns)
        table.columns.append({column.key, column.title});
    for (const QList<ListCell> &row : rows.rows) {
        QList<Cell> cells;
        for (const ListCell &cell : row)
            cells.append(cell.forTable());
        table.rows.append(cells);
    }
    if (!rows.rows.isEmpty() && !rows.columns.isEmpty() && !rows.countFormat.isEmpty())
        table.rows.append(footerOf(rows));
    return table;
}

// CSV quoting as output.h writes it, over the values for programs.
Rows csvRows(const ListRows &rows)
{
    Rows csv;
    for (const ListColumn &column : rows.columns)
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

void writeOutcome(QTextStream &out, Format format, const QString &sentence,
                  const QList<Fact> &facts)
{
    switch (format) {
    case Format::Table:
        out << sentence << '\n';
        break;
    case Format::Csv: {
        ListRows rows;
        QList<ListCell> values;
        for (const Fact &fact : facts) {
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
    return args.isSet(QStringLiteral("format"))
               ? Format(args.choice(QStringLiteral("format"), formatNames()))
               : Format::Table;
}

} // namespace lend::cli
