// A printed bill of either ledger as plain texts: the business name over the bill's title and
// number, a block about the party (borrower or provider) with its contact data, the record's
// figures, the schedule as a table with its totals, a remark, and the lines the two sides sign
// on. The loan editor fills it from a loan, the financing editor from a financing record; the
// layout and the printing do not know which.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace lend {

class GridModel;

struct BillField
{
    QString label;
    QString value;
};

struct BillTable
{
    QStringList titles;
    QList<Qt::Alignment> alignments; // one per column
    QList<QStringList> rows;
    QStringList totals; // the totals line under the rows; empty for none
};

struct Bill
{
    QString businessName; // the heading of every page
    QString title;        // e.g. "贷款单"
    QString billId;
    QString printedOn; // the day of printing, "yyyy-MM-dd"
    QString partyTitle;
    QList<BillField> party;
    QString figuresTitle;
    QList<BillField> figures;
    QString scheduleTitle;
    BillTable schedule;
    QString remark;
    QStringList signatures; // one signing line each, e.g. "出借人（签章）"
};

// The visible columns of a grid's model as a bill's table: titles (a two-level title as
// "上级 下级"), the cell texts as shown, the alignment of each column and the footer line.
BillTable billTable(const GridModel &model);

} // namespace lend
