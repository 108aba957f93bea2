/*
 * Classifies block definition names through HasBlockPrefix tests. A component is defined by
 * exclusion, so any name that is neither a terminal nor a page control counts as one.
 */
#include "src/model/BlockNameClasses.h"

#include "src/model/DrawingNames.h"

namespace vx {

bool IsTerminalBlockName(const QString& name)
{
    return HasBlockPrefix(name, block::kTerminalDefinition) || HasBlockPrefix(name, block::kTerminalSymbol);
}

bool IsContactBlockName(const QString& name)
{
    return HasBlockPrefix(name, block::kNormallyOpenContact) || HasBlockPrefix(name, block::kNormallyClosedContact)
        || HasBlockPrefix(name, block::kChangeoverContact) || HasBlockPrefix(name, block::kPushButton);
}

bool IsControlBlockName(const QString& name)
{
    return HasBlockPrefix(name, block::kControl);
}

bool IsComponentBlockName(const QString& name)
{
    return !IsTerminalBlockName(name) && !IsControlBlockName(name);
}

}  // namespace vx
