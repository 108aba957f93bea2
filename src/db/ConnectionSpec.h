#pragma once
// The connection string and account of the configured database kind.
#include <QString>

struct ConnectionSpec {
    QString kind;               // the Database setting as stored
    QString connectionString;   // empty for an unrecognised kind
    QString user;
    QString password;
    QString accessFile;         // the Access kind's file: NetworkVX followed by DBName
    QString shownName;          // the database as messages name it: its file, or server and database
};

inline const QString kLocalDbInstance = QStringLiteral("MSSQLLocalDB");

// Built from the settings; no file, server or instance is touched.
ConnectionSpec BuildConnectionSpec();
