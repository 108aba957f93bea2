#pragma once
// Virtual attributes: the attributes of a schematic object that has no drawn
// block, kept as "RUR_VX_ATT_VIRTUAL" extended-data strings of tag, U+000C, value.
#include <QString>

#include "src/model/CEAtributo.h"

class OdDbObject;

namespace vx {

struct VirtualItem {
    QString tag;
    QString value;
};

// One stored string split into tag and value. Runs of separators count as one,
// so an item written with a doubled separator still reads as tag and value; a
// string without a separator is a tag with an empty value.
VirtualItem SplitVirtualItem(const QString& item);
QString JoinVirtualItem(const QString& tag, const QString& value);

// Appends a record per string item of the object's virtual attributes, in order
// (tag and trimmed value; no prompt, no id, flag clear).
void ReadVirtualAttributes(const OdDbObject& object, CEListaAtributos& attributes);

// Replaces the object's virtual attributes by the records of the list (tag and
// text of each); an empty list removes them. The object must be open for write
// and in a database, where the application is registered when missing.
void WriteVirtualAttributes(OdDbObject& object, const CEListaAtributos& attributes);

}  // namespace vx
