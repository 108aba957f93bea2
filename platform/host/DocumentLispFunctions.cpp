/*
 * Registers getvar, setvar and command on the document's interpreter. Each builtin captures the
 * document by reference and looks up its database at call time, so the document must outlive these
 * builtins.
 */
#include "platform/host/DocumentLispFunctions.h"

#include "platform/host/HostCommands.h"
#include "platform/host/HostDocument.h"
#include "platform/host/Marshal.h"
#include "platform/host/lisp/Arguments.h"
#include "platform/oda/OdDbDatabase.h"

namespace host {

using namespace lisp;

void defineDocumentLispFunctions(CHostDocument& document)
{
    Interpreter& in = document.interpreter();
    in.defineBuiltin(QStringLiteral("getvar"), [&document](Interpreter&, const Args& a) {
        expectCount(a, 1, 1);
        const QString& name = stringArg(a[0]);
        OdDbDatabase* database = document.database();
        // A document with no database gives nil instead of failing.
        return database ? valueFromVariant(database->getSysVar(name)) : Value();
    });
    in.defineBuiltin(QStringLiteral("setvar"), [&document](Interpreter&, const Args& a) {
        expectCount(a, 2, 2);
        const QString& name = stringArg(a[0]);
        OdDbDatabase* database = document.database();
        // The call fails when there is no database or when the database refuses the value; on
        // success it returns the value as given.
        if (!database || !database->setSysVar(name, variantFromValue(a[1])))
            fail(QStringLiteral("system variable setting rejected: %1").arg(name.toUpper()));
        return a[1];
    });
    // (command "name" inputs...): the whole call is one command with its inputs.
    in.defineBuiltin(QStringLiteral("command"), [&document](Interpreter&, const Args& a) -> Value {
        if (a.empty())
            return nullptr;
        const QString& name = stringArg(a[0]);
        QVariantList inputs;
        for (size_t i = 1; i < a.size(); ++i)
            inputs.append(variantFromValue(a[i]));
        // The command's status is ignored: (command ...) always returns nil, and (command) with no
        // arguments runs nothing.
        RunCommand(document, name, inputs);
        return nullptr;
    });
}

}  // namespace host
