// configuraNormas: the standards dialog over BDNORMAS. It shows the
// drawing standards and lets the user add, rename and delete them; OK writes the
// changes through the table's own operations (new keys are max + 1), Cancel
// writes nothing. Result: T after OK, nil after Cancel or when the table cannot
// be read (the query reports its own error).
#include "platform/host/FxMainWindow.h"
#include "platform/win/Dialogs.h"
#include "src/db/DlgNormas.h"
#include "src/db/ProjectTables.h"
#include "src/module/Convention.h"
#include "src/module/Handlers.h"
#include "src/module/Log.h"

namespace vxfn {

int configuraNormas()
{
    HandlerArguments arguments;   // takes none; a chain given anyway is released
    bool applied = false;
    try {
        QList<QPair<QString, QString>> standards;
        if (Standards(standards)) {
            FxModuleWork work;
            CDlgNormas dialog(standards);
            if (win::ExecDialog(dialog, &CDlgNormas::ApplyAnswer) == QDialog::Accepted)
                applied = ApplyStandardChanges(dialog);
        }
    } catch (const std::exception& error) {
        WriteLog(QStringLiteral("configuraNormas: ") + QString::fromUtf8(error.what()));
    } catch (...) {
        WriteLog(QStringLiteral("configuraNormas failed"));
    }
    if (CFxFunctionServices* services = arguments.services()) {
        if (applied)
            services->returnT();
        else
            services->returnNil();
    }
    return RTNORM;
}

}  // namespace vxfn
