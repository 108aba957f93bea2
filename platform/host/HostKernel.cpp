#include "platform/host/HostKernel.h"

#include "platform/host/HostDocument.h"
#include "platform/host/HostLanguage.h"
#include "platform/host/Marshal.h"
#include "platform/host/SystemServices.h"
#include "platform/host/lisp/Printer.h"
#include "platform/win/Dialogs.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

namespace host {
namespace {

SystemServices& services()
{
    static SystemServices instance;
    return instance;
}

CHostDocument& activeDocument()
{
    CFxDocument* document = services().documents().activeDocument();
    if (!document)
        document = services().documents().openDocument(QString());
    return static_cast<CHostDocument&>(*document);
}

// Headless, Qt's own notices (no runtime folder, windows that cannot be raised)
// say nothing about the work and would clutter the command line; errors still show.
void dropHeadlessNotices(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

QtMessageHandler& previousHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

}  // namespace

void CreateHost()
{
    if (!QCoreApplication::instance()) {
        // A display that cannot be opened leaves the windowed form for the headless
        // one (Qt tries the platforms in turn) instead of ending the process.
        const bool fallback = qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY");
        if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        else if (fallback)
            qputenv("QT_QPA_PLATFORM", "xcb;offscreen");
        // While a display is tried, its failure is told once, after the fallback.
        if (fallback || qgetenv("QT_QPA_PLATFORM") == "offscreen")
            previousHandler() = qInstallMessageHandler(dropHeadlessNotices);
        static int argc = 1;
        static char name[] = "vxhost";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);  // lives as long as the process
        InstallToolkitTranslation();
        if (fallback) {
            const bool windowed = QGuiApplication::platformName() != QLatin1String("offscreen");
            qInstallMessageHandler(windowed ? previousHandler() : dropHeadlessNotices);
            if (!windowed)
                std::fprintf(stderr, "Cannot open the display %s: dialogs run headless.\n", qgetenv("DISPLAY").constData());
        }
    }
    win::SetDialogEcho(WriteCommandLine);
    services();
}

CFxDocument* OpenDocument(const QString& path)
{
    CreateHost();
    return services().documents().openDocument(path);
}

void CloseDocument(CFxDocument* document) { services().documents().closeDocument(document); }

void CloseAllDocuments() { services().documents().closeAll(); }

Evaluation Evaluate(const QString& lispText)
{
    CreateHost();
    const int start = PeekCommandLineOutput().size();
    const lisp::Interpreter::Outcome outcome = activeDocument().interpreter().evaluateText(lispText);
    Evaluation evaluation;
    evaluation.output = PeekCommandLineOutput().mid(start);
    evaluation.value = outcome.hasValue ? lisp::prin1Text(outcome.value) : QString();
    evaluation.errors = outcome.errors;
    return evaluation;
}

void SetVariable(const QString& name, const QVariant& value)
{
    CreateHost();
    activeDocument().interpreter().setGlobal(name, valueFromVariant(value));
}

QString VariableText(const QString& name)
{
    CreateHost();
    return lisp::prin1Text(activeDocument().interpreter().global(name));
}

void DefineFunction(const char16_t* name, FunctionHandler handler)
{
    CreateHost();
    activeDocument().functionServices()->defineFunction(name, handler);
}

}  // namespace host
