// Draws the pictures shipped in RPT/: the workflow picture Guide.bmp of the guide window (a box
// under each clickable area, naming what it opens, with the arrows of the business flow) and
// the program's logo Logo.jpg of the About window.
//   drawpictures OUT_FOLDER      (run with QT_QPA_PLATFORM=offscreen)
// The committed copies live in data/rpt/; run this again after changing the areas.
#include "gui/settings/guideareas.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <map>

using namespace lend;

namespace {

// Ink is for text and line for arrows and captions. The help pair colours boxes whose area opens a
// help page, and the note pair colours all other boxes.
const QColor kInk(0x33, 0x3d, 0x4a);
const QColor kLine(0x5b, 0x6b, 0x7f);
const QColor kHelpFill(0xdd, 0xeb, 0xfa);
const QColor kHelpBorder(0x2e, 0x6d, 0xb4);
const QColor kNoteFill(0xff, 0xf0, 0xd2);
const QColor kNoteBorder(0xc9, 0x8a, 0x1b);

// What each box says; the area's action decides its colour.
const std::map<int, QString> &boxLabels()
{
    // Keys are GuideArea::number values. guidePicture looks labels up with at(), so any number
    // from guideAreas() without an entry here throws std::out_of_range.
    static const std::map<int, QString> labels{
        {1, "自有资金登记"},   {2, "外拆资金登记"},   {3, "逐期付息一次归本"},
        {4, "后付息"},         {5, "先付息"},         {6, "一次支付本息"},
        {7, "借入资金汇总查询"}, {8, "其他费用"},       {9, "放贷业务"},
        {10, "资金日报"},      {11, "等额本金"},       {12, "等额本息"},
        {13, "分期付息"},      {14, "贷款登记"},       {15, "顾客信息登记"},
        {16, "等额本金-后付"}, {17, "等额本金-先付"},   {18, "分期付息-后息"},
        {19, "分期付息-先息"}, {20, "贷款回款确认"},   {21, "放弃标记(死帐)"},
        {22, "催款日程"},      {23, "拆借付息确认"},   {24, "利息支付日程表"},
        {25, "参数设置"},      {26, "登陆密码"},       {27, "在线升级"},
        {28, "数据库维护"},    {29, "一次还本付息"},
    };
    return labels;
}

// Pixel size, rather than point size, fixes text height in image pixels whatever the dots per inch
// of the running platform.
QFont font(int pixelSize, bool bold = false)
{
    QFont f(QStringLiteral("Noto Sans CJK SC"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

void drawBox(QPainter &painter, QRect rect, bool help, const QString &label)
{
    // Moving each edge half a pixel inward centres the 1-pixel border on pixel centres, so it
    // stays crisp under antialiasing and inside `rect`.
    const QRectF box = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    const QColor base = help ? kHelpFill : kNoteFill;
    fill.setColorAt(0, base.lighter(106));
    fill.setColorAt(1, base.darker(104));
    painter.setPen(QPen(help ? kHelpBorder : kNoteBorder, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(box, 5, 5);
    painter.setPen(kInk);
    painter.setFont(font(13));
    // The text is centred on the unadjusted rect; an empty label, as used in the legend, leaves
    // only the box.
    painter.drawText(rect, Qt::AlignCenter, label);
}

// Fills a triangle whose point is at `tip`, with two 7-pixel sides angled 25 degrees to either
// side of the line running back toward `from`.
void drawArrowHead(QPainter &painter, QPointF tip, QPointF from)
{
    // `back` runs from the tip toward `from`, so turning its angle by plus and minus 25 degrees
    // puts both side corners behind the tip.
    const QLineF back(tip, from);
    QLineF left = back;
    left.setLength(7);
    left.setAngle(back.angle() + 25);
    QLineF right = back;
    right.setLength(7);
    right.setAngle(back.angle() - 25);
    QPainterPath head(tip);
    head.lineTo(left.p2());
    head.lineTo(right.p2());
    head.closeSubpath();
    painter.fillPath(head, kLine);
}

// A line through `points`; with `arrow` its last segment ends in an arrow head.
void drawPath(QPainter &painter, const QList<QPointF> &points, bool arrow = true,
              bool dashed = false)
{
    // Flat caps end lines exactly at the given points so they meet box edges without overshooting,
    // and miter joins keep the bends square.
    QPen pen(kLine, 1.5, dashed ? Qt::DashLine : Qt::SolidLine);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(points.constData(), static_cast<int>(points.size()));
    // With `arrow` set, at least two points are needed, since the head's direction comes from the
    // second-last point.
    if (arrow)
        drawArrowHead(painter, points.last(), points[points.size() - 2]);
}

// All coordinates are fixed pixels of the 738 by 531 image and are not derived from guideAreas(),
// so moving an area means moving the matching line ends here by hand.
void drawFlow(QPainter &painter)
{
    // Money in: own funds and borrowed funds meet on one line that feeds lending and expenses.
    drawPath(painter, {{110, 107}, {110, 185}}, false);
    drawPath(painter, {{320, 110}, {320, 185}}, false);
    drawPath(painter, {{74, 185}, {320, 185}}, false);
    drawPath(painter, {{226, 185}, {226, 205}});
    drawPath(painter, {{74, 185}, {74, 205}}, true, true);
    drawPath(painter, {{320, 145}, {290, 145}}, true, true);
    // Borrowed funds and the three ways of paying them back.
    drawPath(painter, {{377, 93}, {394, 93}, {394, 57}, {410, 57}});
    // This branch starts at the bend (394, 93) of the previous path, so the two share one trunk
    // and split into two arrows.
    drawPath(painter, {{394, 93}, {394, 130}, {410, 130}});
    drawPath(painter, {{537, 57}, {554, 57}, {554, 26}, {570, 26}});
    drawPath(painter, {{554, 57}, {554, 82}, {570, 82}});
    // Lending: the daily report, the customer, the loan, its repayment plans.
    drawPath(painter, {{289, 222}, {338, 222}});
    drawPath(painter, {{226, 238}, {226, 277}, {311, 277}});
    drawPath(painter, {{360, 294}, {360, 318}});
    drawPath(painter, {{408, 334}, {430, 334}}, false);
    // The vertical at x = 430 runs from y 260 to 426 with no head, and the four short arrows below
    // leave it at y 260, 308, 355 and 426.
    drawPath(painter, {{430, 260}, {430, 426}}, false);
    drawPath(painter, {{430, 260}, {448, 260}});
    drawPath(painter, {{430, 308}, {450, 308}});
    drawPath(painter, {{430, 355}, {450, 355}});
    drawPath(painter, {{430, 426}, {450, 426}});
    drawPath(painter, {{567, 308}, {621, 308}});
    drawPath(painter, {{595, 308}, {595, 351}, {621, 351}});
    drawPath(painter, {{567, 426}, {595, 426}}, false);
    // Same pattern at x = 595: a headless vertical from 403 to 449 with arrows off both ends.
    drawPath(painter, {{595, 403}, {595, 449}}, false);
    drawPath(painter, {{595, 403}, {621, 403}});
    drawPath(painter, {{595, 449}, {621, 449}});
}

void drawTexts(QPainter &painter)
{
    painter.setPen(kInk);
    painter.setFont(font(20, true));
    // drawText with a point puts the text's baseline at that point, so 32 is the title's baseline,
    // not its top.
    painter.drawText(QPoint(14, 32), QStringLiteral("业务流程向导"));
    painter.setPen(kLine);
    painter.setFont(font(12));
    painter.drawText(QPoint(16, 54), QStringLiteral("单击图中的方框，查看该项业务的说明"));

    painter.setFont(font(12, true));
    painter.drawText(QPoint(600, 282), QStringLiteral("还款计划"));
    painter.drawText(QPoint(14, 400), QStringLiteral("日常业务与系统维护"));

    // Legend.
    painter.setFont(font(12));
    // The legend boxes carry no label. drawBox leaves its own pen and font set, so the pen is set
    // back to ink before each caption.
    drawBox(painter, QRect(14, 300, 40, 20), true, QString());
    painter.setPen(kInk);
    painter.drawText(QPoint(62, 315), QStringLiteral("打开帮助页面"));
    drawBox(painter, QRect(14, 330, 40, 20), false, QString());
    painter.setPen(kInk);
    painter.setFont(font(12));
    painter.drawText(QPoint(62, 345), QStringLiteral("显示操作提示"));
}

QImage guidePicture()
{
    // RGB32 has no alpha channel, and the fill gives the whole image its background before any
    // drawing.
    QImage image(738, 531, QImage::Format_RGB32);
    image.fill(QColor(0xf7, 0xf9, 0xfc));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Lines go first so that boxes painted after them cover line ends running under them; texts go
    // last so nothing covers them.
    drawFlow(painter);
    // Only areas whose action kind is OpenHelp get the help colours; every other kind gets the
    // note colours.
    for (const GuideArea &area : guideAreas())
        drawBox(painter, area.rect, area.action.kind == GuideAction::Kind::OpenHelp,
                boxLabels().at(area.number));
    drawTexts(painter);
    return image;
}

QImage logoPicture()
{
    QImage image(96, 96, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // A blue ledger with a gold coin in front of it.
    QLinearGradient cover(8, 6, 70, 80);
    cover.setColorAt(0, QColor(0x2f, 0x7b, 0xd0));
    cover.setColorAt(1, QColor(0x1b, 0x4f, 0x8f));
    painter.setPen(Qt::NoPen);
    painter.setBrush(cover);
    painter.drawRoundedRect(QRectF(10, 8, 60, 76), 6, 6);
    painter.setBrush(QColor(0xf4, 0xf6, 0xfa));
    painter.drawRect(QRectF(18, 16, 46, 60));
    painter.setPen(QPen(QColor(0x9a, 0xb0, 0xc8), 2));
    // The rule lines fall at y = 26, 36, 46, 56 and 66, which is five lines on the inner page.
    for (int y = 26; y <= 66; y += 10)
        painter.drawLine(QPointF(24, y), QPointF(58, y));
    // The focal point (58, 56) sits up and to the left of the coin's centre (66, 64), which moves
    // the highlight that way; the radius 26 is larger than the coin's 22.
    QRadialGradient gold(QPointF(64, 62), 26, QPointF(58, 56));
    gold.setColorAt(0, QColor(0xff, 0xe0, 0x82));
    gold.setColorAt(1, QColor(0xd9, 0x9a, 0x12));
    painter.setPen(QPen(QColor(0xa8, 0x72, 0x05), 2));
    painter.setBrush(gold);
    painter.drawEllipse(QPointF(66, 64), 22, 22);
    painter.setPen(QColor(0x7a, 0x4e, 0x00));
    painter.setFont(font(26, true));
    // The 44-pixel square at (44, 42) has its centre at (66, 64), the coin's centre, so the symbol
    // sits in the middle of the coin.
    painter.drawText(QRectF(44, 42, 44, 44), Qt::AlignCenter, QStringLiteral("¥"));
    return image;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // With no argument, the pictures go to the current folder.
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
    // Exits with 1 at the first failed save, so the logo is not attempted when the guide fails.
    if (!guidePicture().save(out.filePath(QStringLiteral("Guide.bmp")), "BMP"))
        return 1;
    // 92 is the JPEG quality on Qt's 0 to 100 scale.
    if (!logoPicture().save(out.filePath(QStringLiteral("Logo.jpg")), "JPG", 92))
        return 1;
    return 0;
}
