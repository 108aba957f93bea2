#include "src/db/Query.h"

#include "platform/ado/ComError.h"
#include "platform/ado/Command.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/win/Dialogs.h"
#include "src/db/Schema.h"
#include "src/db/SqlDialect.h"
#include "src/module/Log.h"
#include "src/module/ModuleCommand.h"

#include <climits>

namespace {

constexpr long kParameterSize = 24;

bool hasRow(const RecordsetPtr& recordset)
{
    try {
        return recordset && recordset->State() == ado::adStateOpen && !recordset->IsEOF();
    } catch (const ado::ComError&) {
        return false;
    }
}

// Update and Close of a recordset the caller has done with; their errors do not matter.
void finish(const RecordsetPtr& recordset)
{
    if (!recordset)
        return;
    try {
        if (recordset->State() == ado::adStateOpen) {
            recordset->Update();
            recordset->Close();
        }
    } catch (const ado::ComError&) {
    }
}

QString firstText(RecordsetPtr recordset)
{
    const QString text = ReadFieldText(recordset, 0);
    finish(recordset);
    return text;
}

QStringList firstColumn(RecordsetPtr recordset)
{
    QStringList texts;
    try {
        while (hasRow(recordset)) {
            texts << ReadFieldText(recordset, 0);
            recordset->MoveNext();
        }
    } catch (const ado::ComError&) {
    }
    finish(recordset);
    return texts;
}

int firstInt(RecordsetPtr recordset)
{
    const int value = ReadFieldInt(recordset, 0);
    finish(recordset);
    return value;
}

bool firstFlag(RecordsetPtr recordset)
{
    const bool value = ReadFieldFlag(recordset, 0);
    finish(recordset);
    return value;
}

QVariant fieldValue(const RecordsetPtr& recordset, int position)
{
    if (position < 0 || !hasRow(recordset))
        return {};
    try {
        return recordset->FieldValue(position);
    } catch (const ado::ComError&) {
        return {};
    }
}

}  // namespace

QString EscapeQuotes(const QString& text)
{
    QString escaped = text;
    return escaped.replace(QLatin1String("'"), QLatin1String("''"));
}

bool IsPlainIdentifier(const QString& name)
{
    if (name.isEmpty() || name.size() > 128 || name.at(0).isDigit())
        return false;
    for (QChar c : name) {
        const bool plain = (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_');
        if (!plain)
            return false;
    }
    return true;
}

int DecimalNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    int end = 0;
    if (end < trimmed.size() && (trimmed.at(end) == QLatin1Char('-') || trimmed.at(end) == QLatin1Char('+')))
        ++end;
    const int digitsStart = end;
    while (end < trimmed.size() && trimmed.at(end).isDigit() && end - digitsStart < 10)
        ++end;
    if (end == digitsStart)
        return 0;
    const qint64 value = trimmed.left(end).toLongLong();
    return static_cast<int>(qBound<qint64>(INT_MIN, value, INT_MAX));
}

QString ReadFieldText(const RecordsetPtr& recordset, int position)
{
    const QVariant value = fieldValue(recordset, position);
    if (value.isNull())
        return {};
    if (value.type() == QVariant::Bool)
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return value.toString();
}

int ReadFieldInt(const RecordsetPtr& recordset, int position)
{
    const QVariant value = fieldValue(recordset, position);
    switch (value.type()) {
    case QVariant::Int:
    case QVariant::UInt:
        return value.toInt();
    case QVariant::LongLong:
    case QVariant::ULongLong: {
        // SQLite gives every integer as 64 bits; one that fits 32 bits reads as it would there.
        const qint64 number = value.toLongLong();
        return number >= INT_MIN && number <= UINT_MAX ? static_cast<int>(number) : 0;
    }
    default:
        return 0;
    }
}

bool ReadFieldFlag(const RecordsetPtr& recordset, int position)
{
    const QVariant value = fieldValue(recordset, position);
    return value.type() == QVariant::Bool && value.toBool();
}

QString ShownSql(const QString& sql)
{
    return sql.size() <= 50 ? sql : sql.left(47) + QStringLiteral("...");
}

void ShowSqlError(const QString& sql, const QString& description)
{
    win::MessageBox(QStringLiteral("SQL ERROR: ") + ShownSql(sql) + QStringLiteral("\n \n ") + description, QString(),
                    win::MB_OK);
}

void CDBConnection::showSqlError(const QString& sql, const QString& description)
{
    WriteLog(QStringLiteral("SQL ERROR: ") + ShownSql(sql) + QStringLiteral(": ") + description);
    // One box per command: a database that cannot be written or upgraded fails
    // every statement of a command the same way.
    const unsigned command = CurrentCommand();
    if (command != 0 && sqlErrorShownIn_ == command)
        return;
    sqlErrorShownIn_ = command;
    // The message waits for the user: other users' commits must not wait with it.
    if (connection_)
        connection_->SetReadSnapshot(false);
    ShowSqlError(sql, description);
    if (connection_)
        connection_->SetReadSnapshot(snapshotDepth_ > 0);
}

// The schema is upgraded at most once per connection: what one pass could not
// create (a read-only or locked database, no rights), another will not either.
bool CDBConnection::upgradeOnce()
{
    if (upgradeTried_)
        return false;
    upgradeTried_ = true;
    UpgradeSchema(*this);
    return true;
}

// A statement that lost the link to the server (it went away, the network broke)
// is no SQL error: the schema is not to blame and no upgrade can help. The link is
// opened anew once per command and the statement run again; when the server
// cannot be reached the command is told so, once, and gets no result.
bool CDBConnection::reopenAfterLostLink()
{
    Close();
    const unsigned command = CurrentCommand();
    const bool again = command == 0 || linkLostIn_ != command;
    linkLostIn_ = command;
    if (again && ensureConnection())
        return true;
    if (!UnreachableInCommand()) {
        connectFailure_ = QStringLiteral("the link to the database server was lost during the command");
        reportUnreachable();
    }
    return false;
}

RecordsetPtr CDBConnection::Query(const QString& sql, bool upgradeAndRetry, bool showError)
{
    try {
        if (!ensureConnection())
            return nullptr;
        trace(sql);
        auto recordset = std::make_unique<ado::Recordset>();
        recordset->SetCursorLocation(ado::adUseClient);
        recordset->Open(sql, *connection_, ado::adOpenDynamic, ado::adLockBatchOptimistic, ado::adOptionUnspecified);
        return recordset;
    } catch (const ado::ComError& error) {
        if (error.Error() == ado::E_ADO_CONNECTIONINVALID)
            return reopenAfterLostLink() ? Query(sql, upgradeAndRetry, showError) : nullptr;
        if (upgradeAndRetry && upgradeOnce())
            return Query(sql, false, true);
        if (showError)
            showSqlError(sql, error.Description());
        return nullptr;
    } catch (...) {
        return nullptr;
    }
}

bool CDBConnection::Execute(const QString& sql, bool upgradeAndRetry)
{
    RecordsetPtr recordset = Query(sql, upgradeAndRetry, true);
    finish(recordset);
    return recordset != nullptr;
}

RecordsetPtr CDBConnection::runCommand(const QString& sql, const ParameterList& parameters, bool upgradeAndRetry)
{
    try {
        ado::Command command;
        command.SetCommandType(ado::adCmdText);
        command.SetCommandText(sql);
        for (const QString& parameter : parameters)
            command.AppendParameter(ado::Command::CreateParameter(QStringLiteral("?"), ado::adVarChar, ado::adParamInput,
                                                                  kParameterSize, parameter));
        if (!ensureConnection())
            return nullptr;
        command.SetActiveConnection(connection_.get());
        const int type = command.CommandType();
        trace(sql);
        RecordsetPtr recordset = command.Execute(type);
        command.SetActiveConnection(nullptr);
        return recordset;
    } catch (const ado::ComError& error) {
        if (error.Error() == ado::E_ADO_CONNECTIONINVALID)
            return reopenAfterLostLink() ? runCommand(sql, parameters, upgradeAndRetry) : nullptr;
        if (upgradeAndRetry && upgradeOnce())
            return runCommand(sql, parameters, false);
        showSqlError(sql, error.Description());
        return nullptr;
    } catch (...) {
        return nullptr;
    }
}

bool CDBConnection::ExecuteParams(const QString& sql, const ParameterList& parameters)
{
    RecordsetPtr recordset = runCommand(sql, parameters, true);
    finish(recordset);
    return recordset != nullptr;
}

RecordsetPtr CDBConnection::QueryParams(const QString& sql, const ParameterList& parameters)
{
    return runCommand(sql, parameters, true);
}

QString CDBConnection::QueryString(const QString& sql) { return firstText(Query(sql, true, true)); }
QStringList CDBConnection::QueryColumn(const QString& sql) { return firstColumn(Query(sql, true, true)); }
int CDBConnection::QueryInt(const QString& sql) { return firstInt(Query(sql, true, true)); }
bool CDBConnection::QueryFlag(const QString& sql) { return firstFlag(Query(sql, true, true)); }

QString CDBConnection::QueryString(const QString& sql, const ParameterList& parameters)
{
    return firstText(QueryParams(sql, parameters));
}

QStringList CDBConnection::QueryColumn(const QString& sql, const ParameterList& parameters)
{
    return firstColumn(QueryParams(sql, parameters));
}

int CDBConnection::QueryInt(const QString& sql, const ParameterList& parameters)
{
    return firstInt(QueryParams(sql, parameters));
}

bool CDBConnection::QueryFlag(const QString& sql, const ParameterList& parameters)
{
    return firstFlag(QueryParams(sql, parameters));
}

QString CDBConnection::NextKey(const QString& table, const QString& keyColumn)
{
    if (!IsPlainIdentifier(table) || !IsPlainIdentifier(keyColumn))
        return {};
    // Inside a write transaction, a server that does not exclude other writers by
    // the transaction itself has the table locked until the commit, so no other
    // session reads the same largest key before this one's insert.
    const QString lock = QString::fromLatin1(CurrentDialect().lockForNextKey);
    if (!lock.isEmpty() && connection_ && connection_->InWrite() && !Execute(lock.arg(table), false))
        return {};
    return QString::asprintf("%d", DecimalNumber(QueryString(LargestNumberQuery(table, keyColumn))) + 1);
}
