/*
 * Holds the option definitions several commands share, so each option's name, value name and help
 * line are written once. Each function returns a reference to a function-local static OptionDef,
 * built on first call and returned as that same object afterwards.
 */
#include "cli/sharedoptions.h"

namespace lend::cli {

const OptionDef &planOption()
{
    // Being static, the definition lives for the whole program, so handing out a reference is
    // valid for as long as callers hold it.
    static const OptionDef option{QStringLiteral("plan"), QStringLiteral("PLAN"),
                                  QStringLiteral("还款方式")};
    return option;
}

const OptionDef &periodOption()
{
    static const OptionDef option{QStringLiteral("period"), QStringLiteral("T"),
                                  QStringLiteral("还款周期")};
    return option;
}

const OptionDef &countOption()
{
    // The help states its range as text; the bound DialogChoices::read enforces is
    // kMaxInstalments.
    static const OptionDef option{QStringLiteral("count"), QStringLiteral("N"),
                                  QStringLiteral("分期数，1 到 999")};
    return option;
}

const OptionDef &tieredOption()
{
    // The only definition here with an empty value name.
    static const OptionDef option{QStringLiteral("tiered"), QString(),
                                  QStringLiteral("分档计息（如10-20W按20W计息）")};
    return option;
}

const OptionDef &clerkOption()
{
    static const OptionDef option{QStringLiteral("clerk"), QStringLiteral("X"),
                                  QStringLiteral("业务经办")};
    return option;
}

const OptionDef &rateTypeOption()
{
    // The value name T is shared with --period; rateTypeDetails explains what T stands for.
    static const OptionDef option{QStringLiteral("rate-type"), QStringLiteral("T"),
                                  QStringLiteral("利率类别")};
    return option;
}

const OptionDef &rateOption()
{
    static const OptionDef option{QStringLiteral("rate"), QStringLiteral("R"),
                                  QStringLiteral("利率，每个利率类别周期的百分数")};
    return option;
}

} // namespace lend::cli
