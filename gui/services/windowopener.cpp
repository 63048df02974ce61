#include "gui/services/windowopener.h"

namespace lend {

// Defined here so the interface's virtual table lives in one object file.
WindowOpener::~WindowOpener() = default;

} // namespace lend
