#include "gui/services/prompter.h"

namespace lend {

// Defined here so the interface's virtual table lives in one object file.
Prompter::~Prompter() = default;

} // namespace lend
