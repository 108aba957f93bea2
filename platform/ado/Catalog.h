#pragma once
// The schema of the database behind a connection: its tables and their columns.
#include "platform/ado/Connection.h"

namespace ado {

struct CatalogColumn {
    QString name;
    long definedSize = 0;   // characters of a text column, 0 where the type declares none
    QString type;           // the type as the database declares it, e.g. CHAR(50), character varying(50)
};

// An index of a table, or its primary key.
struct CatalogIndex {
    QString name;
    bool unique = false;
    bool primaryKey = false;
    QStringList columns;    // in key order
};

class Catalog {
public:
    void SetActiveConnection(Connection* connection) { connection_ = connection; }
    // Raise ComError without an open connection.
    QStringList Tables() const;
    QList<CatalogColumn> Columns(const QString& table) const;
    QList<CatalogIndex> Indexes(const QString& table) const;

private:
    Connection& requireConnection() const;
    Connection* connection_ = nullptr;
};

}  // namespace ado
