// bar and step: the add-in's list code shows its progress in a modeless dialog.
#include "src/lists/ListProgressDialog.h"
#include "src/module/Convention.h"
#include "src/module/Handlers.h"

namespace vxfn {

namespace {

constexpr int kProgressStatus = RTSTR;   // the status the add-in's code expects of these calls

const QString kNoText = QStringLiteral("-1");
const QString kWaitText = QStringLiteral("Aguarde...");

// A 16-bit argument; another type or a missing one counts as 0.
int shortAt(const HandlerArguments& arguments, int index)
{
    return arguments.isType(index, RTSHORT) ? arguments.at(index)->resval.rint : 0;
}

}  // namespace

int bar()
{
    const HandlerArguments arguments;
    const int minimum = shortAt(arguments, 0);
    const int maximum = shortAt(arguments, 1);
    const int position = qMax(0, shortAt(arguments, 2));
    QString text = arguments.isType(3, RTSTR) ? arguments.textAt(3) : kNoText;
    if (text == kNoText)
        text = kWaitText;
    if (minimum != maximum && maximum != 0)
        vx::OpenListProgress(minimum, maximum, position, text);
    if (CFxFunctionServices* services = arguments.services())
        services->returnNothing();
    return kProgressStatus;
}

int step()
{
    const HandlerArguments arguments;
    vx::StepListProgress();
    if (CFxFunctionServices* services = arguments.services())
        services->returnNothing();
    return kProgressStatus;
}

}  // namespace vxfn
