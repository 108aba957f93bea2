#include "src/module/DatabaseShutdown.h"

void DestroyDatabaseConnection()
{
    // PENDING: calls CDBConnection::DestroyInstance() once src/db/DBConnection.h lands.
}
