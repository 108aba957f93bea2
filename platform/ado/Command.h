#pragma once
// A statement with "?" placeholders and its input parameters.
#include "platform/ado/Recordset.h"

#include <memory>

namespace ado {

enum CommandTypeEnum : int { adCmdText = 1 };
enum DataTypeEnum : int { adVarChar = 200 };
enum ParameterDirection : int { adParamInput = 1 };

struct Parameter {
    QString name;
    int type = adVarChar;
    int direction = adParamInput;
    long size = 0;      // the declared size; the value is bound whole
    QVariant value;
};

class Command {
public:
    void SetCommandType(int type) { type_ = type; }
    int CommandType() const { return type_; }
    void SetCommandText(const QString& text) { text_ = text; }
    const QString& CommandText() const { return text_; }

    static Parameter CreateParameter(const QString& name, int type, int direction, long size, const QVariant& value);
    void AppendParameter(const Parameter& parameter) { parameters_.append(parameter); }
    const QList<Parameter>& Parameters() const { return parameters_; }

    void SetActiveConnection(Connection* connection) { connection_ = connection; }
    Connection* ActiveConnection() const { return connection_; }

    // Runs the text with the parameters bound in order. The recordset is closed
    // when the statement returns no rows. Raises ComError.
    std::unique_ptr<Recordset> Execute(long options = adOptionUnspecified);

private:
    int type_ = adCmdText;
    QString text_;
    QList<Parameter> parameters_;
    Connection* connection_ = nullptr;
};

}  // namespace ado
