// The clickable areas of the workflow picture in the guide window: where each lies (pixels of
// the window's client area, laid out for the 738 × 531 picture RPT/Guide.bmp) and what a click
// on it does — open one of the help pages in Help/ or show a short explanation.
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

#include <optional>
#include <span>

namespace lend {

struct GuideAction
{
    enum class Kind { OpenHelp, ShowMessage };
    Kind kind;
    QString target; // the help page's file name, or the message ("\r" between lines)

    bool operator==(const GuideAction &) const = default;
};

struct GuideArea
{
    int number; // 1 to 29, in the order of the guide's layout
    QRect rect;
    GuideAction action;
};

// The 29 areas; no two of them overlap.
std::span<const GuideArea> guideAreas();

// The area under `point` (client coordinates), if any.
std::optional<GuideArea> guideAreaAt(QPoint point);

// Full path of a help page: the program folder + "Help/" + `page`.
QString guideHelpPath(const QString &programPath, const QString &page);

} // namespace lend
