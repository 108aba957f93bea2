#pragma once
// The PostgreSQL server that tests may use, named by VX_TEST_PGSQL as
// "user:password@host:port" (tools/pg-cluster.sh prints that form). Without it the
// PostgreSQL cases skip. Each test takes a database of its own and drops it after.
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <atomic>
#include <optional>
#include <unistd.h>

struct TestPostgres {
    QString user, password, host;
    int port = 5432;

    QString server() const { return host + QLatin1Char(':') + QString::number(port); }

    static std::optional<TestPostgres> FromEnvironment()
    {
        const QString text = qEnvironmentVariable("VX_TEST_PGSQL");
        const int at = text.lastIndexOf(QLatin1Char('@'));
        if (at <= 0)
            return std::nullopt;
        TestPostgres server;
        const QString account = text.left(at);
        const int colon = account.indexOf(QLatin1Char(':'));
        server.user = account.left(colon);
        server.password = colon >= 0 ? account.mid(colon + 1) : QString();
        const QString address = text.mid(at + 1);
        const int portColon = address.lastIndexOf(QLatin1Char(':'));
        server.host = portColon >= 0 ? address.left(portColon) : address;
        if (portColon >= 0)
            server.port = address.mid(portColon + 1).toInt();
        return server;
    }

    static QString SkipReason() { return QStringLiteral("no PostgreSQL server: set VX_TEST_PGSQL=user:password@host:port"); }

    // Runs one statement on the server's maintenance database; the error text, empty on success.
    QString Administer(const QString& sql) const
    {
        static std::atomic<int> counter{0};
        const QString name = QStringLiteral("vxtest-admin-%1").arg(++counter);
        QString error;
        {
            QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            admin.setHostName(host);
            admin.setPort(port);
            admin.setDatabaseName(QStringLiteral("postgres"));
            if (!admin.open(user, password)) {
                error = admin.lastError().text();
            } else {
                QSqlQuery query(admin);
                if (!query.exec(sql))
                    error = query.lastError().text();
            }
            admin.close();
        }
        QSqlDatabase::removeDatabase(name);
        return error;
    }

    // A new empty database with a name no other test process takes.
    QString CreateDatabase() const
    {
        static std::atomic<int> counter{0};
        const QString name = QStringLiteral("vxtest_%1_%2").arg(getpid()).arg(++counter);
        const QString error = Administer(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
        return error.isEmpty() && Administer(QStringLiteral("CREATE DATABASE %1").arg(name)).isEmpty() ? name : QString();
    }

    void DropDatabase(const QString& name) const
    {
        Administer(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
    }
};
