/*
 * Keeps one lazily created CDBConnection, reached through Instance, that holds at most one ADO
 * connection. Connect builds a ConnectionSpec, checks the kind-specific preconditions, opens the
 * connection and records a failure text when it fails. ensureConnection probes or reopens the
 * connection and calls reportUnreachable, which tells the user at most once per command.
 * ReadSnapshot objects nest a depth counter; when the depth crosses zero the connection's
 * read-snapshot mode switches, and every new connection takes the current mode.
 */
#include "src/db/DBConnection.h"

#include "platform/ado/ComError.h"
#include "platform/ado/Connection.h"
#include "platform/ado/LocalDbApi.h"
#include "platform/host/FxMainWindow.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Folders.h"
#include "src/db/ConnectionSpec.h"
#include "src/module/Log.h"
#include "src/module/ModuleCommand.h"
#include "src/settings/Messages.h"
#include "src/settings/Settings.h"

#include <QFileInfo>

namespace {

constexpr int kDatabaseUnreachable = 270;   // "%s" the kind, then "%s" the database
constexpr int kConnectionCaption = 14;

// A function-local static pointer shared by Instance, DestroyInstance and the ReadSnapshot
// destructor, so the destructor can see whether the object still exists.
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
    // The ADO connection is closed before the delete, and the slot is then nulled so the next
    // Instance call builds a new object.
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
    // The failure text is reset on every attempt, so the text that reportUnreachable logs always
    // comes from the last attempt.
    connectFailure_.clear();
    try {
        const ConnectionSpec target = BuildConnectionSpec();
        if (target.kind == QLatin1String("MDB")) {
            if (!QFileInfo::exists(win::ToNativePath(target.accessFile))) {
                connectFailure_ = QStringLiteral("the database file %1 does not exist").arg(win::ToNativePath(target.accessFile));
                return false;
            }
        } else if (target.kind == QLatin1String("LOCALDB")) {
            const std::u16string instance = kLocalDbInstance.toStdU16String();
            if (const long started = ado::LocalDBStartInstance(instance.c_str(), 0, nullptr, nullptr); started != 0) {
                connectFailure_ = QStringLiteral("the LocalDB instance %1 cannot be started (0x%2)")
                                      .arg(kLocalDbInstance)
                                      .arg(static_cast<quint32>(started), 8, 16, QLatin1Char('0'));
                return false;
            }
        } else if (target.kind != QLatin1String("SQLSERVER") && target.kind != QLatin1String("PGSQL")) {
            // When the settings file is missing, the failure text names the file instead of the
            // unrecognised kind.
            connectFailure_ = QFileInfo::exists(win::ToNativePath(SettingsFilePath()))
                ? QStringLiteral("the Database setting \"%1\" names no database kind").arg(target.kind)
                : QStringLiteral("there is no settings file %1").arg(win::ToNativePath(SettingsFilePath()));
            return false;
        }
        if (!ado::Connection::DriverInstalled(target.connectionString)) {
            connection_.reset();
            connectFailure_ = QStringLiteral("the database driver is not installed");
            win::MessageBox(QStringLiteral("Failed to create connection. ADO not registered."), QString(), win::MB_OK);
            return false;
        }
        connection_ = std::make_unique<ado::Connection>();
        upgradeTried_ = false;
        connection_->Open(target.connectionString, target.user, target.password, ado::adOptionUnspecified);
        // A connection opened while a ReadSnapshot is alive gets snapshot mode at once.
        connection_->SetReadSnapshot(snapshotDepth_ > 0);
        return true;
    } catch (const ado::ComError& error) {
        connectFailure_ = error.Description();
    } catch (...) {
        connectFailure_ = QStringLiteral("the connection failed");
    }
    // Any exception from building, checking or opening ends with the connection closed and false
    // returned.
    Close();
    return false;
}

bool CDBConnection::Reachable()
{
    return ensureConnection();
}

bool CDBConnection::UnreachableInCommand() const
{
    return unreachableIn_ != 0 && unreachableIn_ == CurrentCommand();
}

void CDBConnection::reportUnreachable()
{
    const unsigned command = CurrentCommand();
    // A second failure in the same non-zero command returns silently, while command 0 reports
    // every time. For example, two failures in command 7 show one box, and a failure in command 8
    // shows another.
    if (command != 0 && unreachableIn_ == command)
        return;
    unreachableIn_ = command;
    const ConnectionSpec target = BuildConnectionSpec();
    const QString kind = target.kind.isEmpty() ? QStringLiteral("-") : target.kind;
    const QString name = target.shownName.isEmpty() ? QStringLiteral("-") : target.shownName;
    WriteLog(QStringLiteral("The project database (%1: %2) cannot be reached: %3").arg(kind, name, connectFailure_));
    QString message = UtilMessage(kDatabaseUnreachable);
    // Each replace swaps the next "%s": first for the kind, then for the name.
    message.replace(message.indexOf(QLatin1String("%s")), 2, kind);
    message.replace(message.indexOf(QLatin1String("%s")), 2, name);
    if (CFxMainWindow* window = GetFxMainWindow())
        window->CommandNotice(QStringLiteral("database unreachable"));
    win::MessageBox(message, UtilMessage(kConnectionCaption), win::MB_OK | win::MB_ICONERROR);
}

bool CDBConnection::Close()
{
    if (!connection_)
        return true;
    try {
        connection_->Close();
    } catch (...) {
        // When closing throws, the connection object is kept and false is returned.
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
    upgradeTried_ = false;
    // The connection opens with no user or password; exceptions from Open are not caught here and
    // pass to the caller.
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
    if (connection_) {
        try {
            // State is called only as a probe. A COM error means the connection no longer answers,
            // so control falls through to close and reconnect.
            connection_->State();
            return true;
        } catch (const ado::ComError&) {
        }
    } else if (UnreachableInCommand()) {
        return false;   // tried once in this command; a server that does not answer is not asked again
    }
    Close();
    if (Connect())
        return true;
    reportUnreachable();
    return false;
}

void CDBConnection::trace(const QString& sql) const
{
    if (trace_)
        trace_(sql);
}

void CDBConnection::setSnapshotDepth(int depth)
{
    // Only a change between zero and non-zero switches the connection. Going from depth 0 to 1
    // turns snapshot mode on, 1 to 2 and 2 to 1 leave it as it is, and 1 to 0 turns it off.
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

// A destructor that finds the depth already at zero leaves it there.
CDBConnection::ReadSnapshot::~ReadSnapshot()
{
    // The connection may have been destroyed meanwhile (module unloading).
    if (CDBConnection* connection = instanceSlot(); connection && connection->snapshotDepth_ > 0)
        connection->setSnapshotDepth(connection->snapshotDepth_ - 1);
}
