/*
 * Builds parameters and runs a command's text on its connection, binding each parameter's value in
 * append order and wrapping the client-side rows in a recordset.
 */
#include "platform/ado/Command.h"

#include "platform/ado/ComError.h"

namespace ado {

Parameter Command::CreateParameter(const QString& name, int type, int direction, long size, const QVariant& value)
{
    return Parameter{name, type, direction, size, value};
}

std::unique_ptr<Recordset> Command::Execute(long)
{
    // With no connection set there is nothing to run on, so this raises the closed-object error.
    if (!connection_)
        throw ComError(E_ADO_OBJECTCLOSED, QStringLiteral("The command has no active connection."), kSourceAdo);
    QVariantList values;
    for (const Parameter& parameter : parameters_)
        values << parameter.value;
    auto recordset = std::make_unique<Recordset>();
    recordset->SetCursorLocation(adUseClient);
    recordset->Attach(connection_->Run(text_, values));
    return recordset;
}

}  // namespace ado
