// The fund position "资金日报": 18 totals of the whole business as of a base date, in three
// groups: funds put in, loans made out, funds borrowed. A sum over no rows is empty (a blank
// cell).
#pragma once

#include "core/common/date.h"
#include "core/store/database.h"
#include "core/store/listcolumn.h"

#include <QString>
#include <optional>
#include <vector>

namespace lend {

struct FundPositionRow
{
    int ywType = 0;        // 0 funds put in, 1 loans made out, 2 funds borrowed
    int dataType = 0;      // 0 to 17, the row's position
    QString ywTypeCaption; // "一：投入资金", "二：外放贷款", "三：拆借资金"
    QString caption;       // "数据说明"; from DataType 2 on it ends with a tab
    std::optional<double> data;
};

// Where the business's money stands, read from the 18 rows (an empty row counts as 0): what is
// lent out and not yet collected, what came back from borrowers, what is still owed to
// providers, and the cash at hand: the money put in and borrowed, plus what came back, less
// what was lent out and what was paid to providers.
struct FundPlacement
{
    double lentOutstanding = 0; // 到期未收回本金 + 本金余额
    double collected = 0;       // 到期已收回本金 + 到期已收回利息
    double borrowedOwed = 0;    // 拆借资金余额
    double cashAtHand = 0; // 拆借资金总额 + collected - 本金总额 - 已偿还资金 - 已偿还利息

    static FundPlacement of(const std::vector<FundPositionRow> &rows);
};

class FundPositionQuery
{
public:
    explicit FundPositionQuery(Database &db) : m_db(db) {}

    // The 18 rows in DataType order. Repaid loan amounts count through GHBJ and GHLX, an empty
    // one as 0.
    std::vector<FundPositionRow> run(Date baseDate) const;
    // FundPlacement::of(run(date)).cashAtHand for any date: the rows it reads do not depend on
    // the base date, and only they are added up here, in one pass over each table.
    double cashAtHand() const;

    // The report's three columns; the two codes show as the captions of the rows.
    static const ListColumns<FundPositionRow> &columns();

private:
    Database &m_db;
};

} // namespace lend
