#include "platform/host/HostKernel.h"

#include "platform/host/HostDocument.h"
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

}  // namespace

void CreateHost()
{
    if (!QCoreApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        if (qgetenv("QT_QPA_PLATFORM") == "offscreen")
            qInstallMessageHandler(dropHeadlessNotices);
        static int argc = 1;
        static char name[] = "vxhost";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);  // lives as long as the process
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
