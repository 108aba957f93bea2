#pragma once
// Which file holds the message catalogue of each component of the product.
#include <QString>

// Full path of the catalogue file of a key (upper case), "\" separated, under
// the host program folder; the empty text for a key the table does not know.
QString CatalogueFile(const QString& catalogueKey);
