#pragma once
// In-process use of the host, for tests and for vxhost.
//
//   host::CreateHost();                          // once per process; idempotent
//   CFxDocument* doc = host::OpenDocument(path);  // a DXF file, or {} for a new drawing; becomes active
//   doc->functionServices()->defineFunction(u"vxBuild", vxfn::vxBuild);
//   host::Evaluation e = host::Evaluate("(vxBuild)");  // in the active document
//   e.output  -> what the command line showed while evaluating ("; error: ..." included)
//   e.value   -> prin1 text of the last value ("" when the call produced no value)
//   e.errors  -> number of top-level expressions that ended in an error
//   host::SetVariable("PBLX", "1"); host::VariableText("PBLX") -> "\"1\""
//   host::CloseAllDocuments();                   // between tests
//
// CreateHost makes a QApplication when the process has none (offscreen when
// there is no display), the system services that GetFxSystemServices() returns,
// and routes headless dialog echoes to the command line. Command-line text is
// captured (host::TakeCommandLineOutput) and not echoed unless asked for.
#include "platform/host/CommandLine.h"
#include "platform/host/FxFunctionServices.h"
#include "platform/host/FxSystemServices.h"

#include <QString>
#include <QVariant>

namespace host {

void CreateHost();

// Throws std::exception naming the file when the drawing cannot be read.
CFxDocument* OpenDocument(const QString& path = QString());
void CloseDocument(CFxDocument* document);
void CloseAllDocuments();

struct Evaluation {
    QString output;
    QString value;
    int errors = 0;
    bool ok() const { return errors == 0; }
};
// Evaluates every expression of the text in the active document (a new empty
// document is opened when there is none).
Evaluation Evaluate(const QString& lispText);

// Global variables of the active document's interpreter. A QVariant holds a
// QString, an int, a double, a bool (T/nil) or a QVariantList (a list).
void SetVariable(const QString& name, const QVariant& value);
QString VariableText(const QString& name);  // prin1 text; "nil" when unset

// Defines a module function in the active document.
void DefineFunction(const char16_t* name, FunctionHandler handler);

}  // namespace host
