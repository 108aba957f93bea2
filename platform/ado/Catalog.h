#pragma once
// The schema of the database behind a connection: its tables and their columns.
#include "platform/ado/Connection.h"

namespace ado {

struct CatalogColumn {
    QString name;
    long definedSize = 0;   // characters of a text column, 0 where the type declares none
};

class Catalog {
public:
    void SetActiveConnection(Connection* connection) { connection_ = connection; }
    // Raise ComError without an open connection.
    QStringList Tables() const;
    QList<CatalogColumn> Columns(const QString& table) const;

private:
    Connection& requireConnection() const;
    Connection* connection_ = nullptr;
};

}  // namespace ado
