// VX_FileDialog, VX_BrowserDialog, VX_msgbox and VX_abrirarquivo: the dialogs,
// message box and shell open that the add-in's scripts call.
#include "platform/win/Dialogs.h"
#include "platform/win/UsablePath.h"
#include "platform/win/ShellExecute.h"
#include "src/module/ArgumentItems.h"
#include "src/module/Convention.h"
#include "src/module/FileDialog.h"
#include "src/module/Handlers.h"

namespace {

// The longest path the folder browser hands back (the system's path limit, with
// room for the terminating null); a longer one is not converted.
constexpr int kMaxPathLength = 259;

}  // namespace

namespace vxfn {

// (VX_FileDialog open? unused folder filter): T as first argument opens, anything
// else saves. The chosen path, or "" when cancelled.
int VX_FileDialog()
{
    HandlerArguments arguments;
    const std::vector<const resbuf*> items = ArgumentItems(arguments.head());
    if (items.size() < 4 || items[2]->restype != RTSTR || items[3]->restype != RTSTR
        || !win::IsUsablePath(ArgStringAt(items[2], 0))) {
        PrintText(QStringLiteral("\nInvalid Parameters"));
        return 1;
    }
    const bool open = items[0]->restype == RTT;
    const QString initialFolder = ArgStringAt(items[2], 0);
    const QString filter = ArgStringAt(items[3], 0) + QLatin1Char('|');
    QString path;
    const int status = ShowFileDialog(path, open, filter, initialFolder, QString());
    ReturnText(status == RTNORM ? path : QString());
    return 1;
}

int VX_BrowserDialog()
{
    HandlerArguments arguments;   // takes none; a chain given anyway is released
    QString folder = win::BrowseForFolder(QStringLiteral("Selecione a pasta: "));
    if (folder.size() > kMaxPathLength)
        folder.clear();
    ReturnText(folder);
    return 0;
}

// (VX_msgbox text caption style): the button pressed, as result and as status.
int VX_msgbox()
{
    HandlerArguments arguments;
    const std::vector<const resbuf*> items = ArgumentItems(arguments.head());
    const auto textAt = [&items](size_t index) { return index < items.size() ? ArgStringAt(items[index], 0) : QString(); };
    unsigned style = 0;
    if (items.size() >= 3 && items[2]->restype == RTSHORT)
        style = static_cast<unsigned>(items[2]->resval.rint);
    else if (items.size() >= 3 && items[2]->restype == RTLONG)
        style = static_cast<unsigned>(items[2]->resval.rlong);
    const int button = win::MessageBox(textAt(0), textAt(1), style);
    if (CFxFunctionServices* services = arguments.services())
        services->returnInteger(button);
    return button;
}

// (VX_abrirarquivo path): opens the file with the program the desktop gives it.
int VX_abrirarquivo()
{
    QString path;
    if (!GetStringArg(path))
        return 0;
    win::ShellRequest request;
    request.verb = QStringLiteral("open");
    request.file = path;
    request.show = win::SW_SHOWNORMAL;
    win::ShellExecute(request);
    return 1;
}

}  // namespace vxfn
