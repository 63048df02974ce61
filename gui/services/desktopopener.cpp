/*
 * Gives the abstract opener interface its out-of-line virtual destructor.
 */
#include "gui/services/desktopopener.h"

namespace lend {

DesktopOpener::~DesktopOpener() = default;

} // namespace lend
