/*
 * Holds the single program-wide toggle in a function-local static.
 */
#include "gui/widgets/sorttoggle.h"

namespace lend {

SortToggle &SortToggle::shared()
{
    static SortToggle toggle;
    return toggle;
}

} // namespace lend
