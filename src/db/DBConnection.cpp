#include "src/db/DBConnection.h"

#include "platform/ado/ComError.h"
#include "platform/ado/Connection.h"
#include "platform/ado/LocalDbApi.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Folders.h"
#include "src/db/ConnectionSpec.h"
#include "src/settings/Settings.h"

#include <QFileInfo>

namespace {

CDBConnection*& instanceSlot()
{
    static CDBConnection* instance = nullptr;
    return instance;
}

}  // namespace

CDBConnection& CDBConnection::Instance()
{
    CDBConnection*& instance = instanceSlot();
    if (!instance)
        instance = new CDBConnection();
    return *instance;
}

void CDBConnection::DestroyInstance()
{
    CDBConnection*& instance = instanceSlot();
    if (!instance)
        return;
    instance->Close();
    delete instance;
    instance = nullptr;
}

CDBConnection::~CDBConnection() = default;

bool CDBConnection::IsAccessDialect()
{
    return ::IsAccessDialect();
}

bool CDBConnection::Connect()
{
    try {
        const ConnectionSpec target = BuildConnectionSpec();
        if (target.kind == QLatin1String("MDB")) {
            if (!QFileInfo::exists(win::ToNativePath(target.accessFile)))
                return false;
        } else if (target.kind == QLatin1String("LOCALDB")) {
            const std::u16string instance = kLocalDbInstance.toStdU16String();
            if (ado::LocalDBStartInstance(instance.c_str(), 0, nullptr, nullptr) != 0)
                return false;
        } else if (target.kind != QLatin1String("SQLSERVER") && target.kind != QLatin1String("PGSQL")) {
            return false;
        }
        if (!ado::Connection::DriverInstalled(target.connectionString)) {
            connection_.reset();
            win::MessageBox(QStringLiteral("Failed to create connection. ADO not registered."), QString(), win::MB_OK);
            return false;
        }
        connection_ = std::make_unique<ado::Connection>();
        connection_->Open(target.connectionString, target.user, target.password, ado::adOptionUnspecified);
        connection_->SetReadSnapshot(snapshotDepth_ > 0);
        return true;
    } catch (...) {
        Close();
        return false;
    }
}

bool CDBConnection::Close()
{
    if (!connection_)
        return true;
    try {
        connection_->Close();
    } catch (...) {
        return false;
    }
    connection_.reset();
    return true;
}

bool CDBConnection::OpenWith(const QString& connectionString)
{
    if (!ado::Connection::DriverInstalled(connectionString)) {
        connection_.reset();
        win::MessageBox(QStringLiteral("Failed to create connection. ADO not registered."), QString(), win::MB_OK);
        return false;
    }
    connection_ = std::make_unique<ado::Connection>();
    connection_->Open(connectionString, QString(), QString(), ado::adOptionUnspecified);
    connection_->SetReadSnapshot(snapshotDepth_ > 0);
    return true;
}

bool CDBConnection::Reconnect()
{
    Close();
    return Connect();
}

bool CDBConnection::ensureConnection()
{
    if (!connection_) {
        Close();
        Connect();
    } else {
        try {
            connection_->State();
        } catch (const ado::ComError&) {
            Close();
            Connect();
        }
    }
    return connection_ != nullptr;
}

void CDBConnection::trace(const QString& sql) const
{
    if (trace_)
        trace_(sql);
}

void CDBConnection::setSnapshotDepth(int depth)
{
    const bool changed = (depth > 0) != (snapshotDepth_ > 0);
    snapshotDepth_ = depth;
    if (changed && connection_)
        connection_->SetReadSnapshot(depth > 0);
}

CDBConnection::ReadSnapshot::ReadSnapshot()
{
    CDBConnection& connection = Instance();
    connection.setSnapshotDepth(connection.snapshotDepth_ + 1);
}

CDBConnection::ReadSnapshot::~ReadSnapshot()
{
    // The connection may have been destroyed meanwhile (module unloading).
    if (CDBConnection* connection = instanceSlot(); connection && connection->snapshotDepth_ > 0)
        connection->setSnapshotDepth(connection->snapshotDepth_ - 1);
}
