/*
 * Holds the fixed table of the guide picture's 29 hot spots as a function-local static array. It
 * answers two questions about it: which area lies under a point, found by a scan in table order,
 * and where a help page file sits under the program folder.
 */
#include "gui/settings/guideareas.h"

#include <QDir>

#include <array>

namespace lend {

namespace {

// help and message only tag a UTF-8 literal with the kind of action it stands for.
GuideAction help(const char *page)
{
    return {GuideAction::Kind::OpenHelp, QString::fromUtf8(page)};
}

GuideAction message(const char *text)
{
    return {GuideAction::Kind::ShowMessage, QString::fromUtf8(text)};
}

const std::array<GuideArea, 29> &areas()
{
    // Built once, on first call. Each entry is a number, a rectangle given as x, y, width, height,
    // and an action. The first, {72, 74, 129, 33}, spans x 72 to 200 and y 74 to 106.
    static const std::array<GuideArea, 29> table{{
        {1, {72, 74, 129, 33}, help("ZYZJDJ.htm")},
        {2, {251, 77, 126, 33}, help("WCZJDJ.htm")},
        {3, {411, 41, 126, 32}, help("WCZJDJ.htm")},
        {4, {571, 10, 126, 32}, help("WCZJDJ.htm")},
        {5, {571, 66, 126, 32}, help("WCZJDJ.htm")},
        {6, {411, 114, 126, 32}, help("WCZJDJ.htm")},
        {7, {163, 129, 126, 32},
         message("进入借贷登记，取消登记时间过滤，则可查询总借入资金，也可按业务员/拆借类别分别统计查询！")},
        {8, {11, 206, 126, 32}, message("其他费用管理暂未纳入本软件！")},
        {9, {163, 206, 126, 32}, help("WFFQYXDJ.htm")},
        {10, {339, 206, 126, 32}, message("进入统计报表，查询资金日报！")},
        {11, {451, 292, 116, 33}, help("WFFQYXDJ.htm")},
        {12, {451, 340, 116, 31}, help("WFFQYXDJ.htm")},
        {13, {451, 410, 116, 33}, help("DQADDJ.htm")},
        {14, {312, 319, 96, 31}, help("WFFQYXDJ.htm")},
        {15, {312, 261, 97, 33}, help("WFWX.htm")},
        {16, {622, 293, 106, 31}, help("WFFQYXDJ.htm")},
        {17, {622, 336, 106, 31}, help("WFFQYXDJ.htm")},
        {18, {622, 388, 106, 31}, help("DQADDJ.htm")},
        {19, {622, 434, 106, 31}, help("DQADDJ.htm")},
        {20, {11, 410, 126, 32}, help("DKHKQR.htm")},
        {21, {147, 410, 126, 32},
         message("点[借贷登记]按钮，选择一条贷款业务，点[放弃标记]，则可将业务标记为死帐或从死帐恢复！\r"
                 "1：标记为死帐的业务约定，将不再纳入提醒！")},
        {22, {288, 410, 126, 32}, help("CKRC.htm")},
        {23, {11, 450, 126, 32}, help("WCZFLX.htm")},
        {24, {147, 450, 126, 32}, help("WCZFRC.htm")},
        {25, {11, 490, 126, 32},
         message("点[参数设置]按钮，进入参数设置功能！\r"
                 "1：公司名称，公司名称将显示在各个打印的公司标题中！\r"
                 "2：延期利息计算，一旦启用，如果利息超过约定归还时间，利息将作为本金计算利息！")},
        {26, {147, 490, 126, 32},
         message("点[登陆密码]按钮，输入原登陆密码，然后2次输入新登陆密码，则下次登陆系统，要求输入登陆密码")},
        {27, {427, 490, 126, 32},
         message("点在线升级更新按钮，软件会自动通过Internet连接官方网站检测是否有更新！")},
        {28, {288, 490, 126, 32},
         message("点[数据库维护]按钮，将弹出数据库功能菜单！\r"
                 "1：备份数据库，将系统数据库备份为一个文件！\r"
                 "2：还原数据库，从备份的数据库文件还原数据！\r"
                 "3：数据清除，清除测试数据，可单独清除业务数据，或将业务和基本信息数据一起清除！")},
        {29, {449, 244, 116, 33}, help("BDZQ.htm")},
    }};
    return table;
}

} // namespace

std::span<const GuideArea> guideAreas()
{
    return areas();
}

std::optional<GuideArea> guideAreaAt(QPoint point)
{
    // Returns the first area whose rectangle holds the point, edges included. With no overlap, the
    // order does not change the answer, and a point outside every area gives nullopt.
    for (const GuideArea &area : areas()) {
        if (area.rect.contains(point))
            return area;
    }
    return std::nullopt;
}

QString guideHelpPath(const QString &programPath, const QString &page)
{
    // QDir::filePath joins with '/', so a program path /opt/app and page a.htm give
    // /opt/app/Help/a.htm.
    return QDir(programPath).filePath(QStringLiteral("Help/") + page);
}

} // namespace lend
