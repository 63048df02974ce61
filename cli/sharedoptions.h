// The options several lendctl commands take, each defined once with its name, value name and
// usual help line; a command that words the help for its own records (financing: "付息周期")
// takes the definition withHelp(). Commands read them by the definition's name.
#pragma once

#include "cli/arguments.h"

namespace lend::cli {

const OptionDef &planOption();     // --plan PLAN, the repayment plan (button)
const OptionDef &periodOption();   // --period T, the plan dialog's period
const OptionDef &countOption();    // --count N, the plan dialog's number of instalments
const OptionDef &tieredOption();   // --tiered, tiered interest (FDJX)
const OptionDef &clerkOption();    // --clerk X, the clerk in charge (YWJB)
const OptionDef &rateTypeOption(); // --rate-type T
const OptionDef &rateOption();     // --rate R, percent per rate-type period

} // namespace lend::cli
