#pragma once
// The DXF classes this model knows, by type name: which class reads each, the section
// that lists it, its own subclass marker and whether an R12 file can hold it. The
// reader makes objects through it and the writer asks it; a type it lacks is kept as
// raw tags. A new class is one row of OdDxfClasses.cpp.
#include <QString>
#include <string_view>

class OdDbDatabase;
class OdDbObject;

enum class OdDxfSection : uint8_t { kEntities, kTableRecords, kObjects };

struct OdDxfClass {
    std::string_view dxfName;   // "LINE", "LAYER", "DICTIONARY" ...
    OdDxfSection section;
    const char* subclass;     // the marker of the class's own fields; null when kept among the tags
    bool inR12;               // an R12 file holds it (lightweight polylines as POLYLINE)
    // Makes an empty object of the class in the database's memory; null for types whose
    // tags are kept as read (OdDbRawEntity, OdDbRawSymbolTableRecord, OdDbRawObject).
    OdDbObject* (*construct)(OdDbDatabase& database);
};

// The class of a type name in a section (names as the file spells them, upper case);
// null when the model does not know the type.
const OdDxfClass* odDxfClass(OdDxfSection section, std::string_view dxfName);
const OdDxfClass* odDxfClass(OdDxfSection section, const QString& dxfName);
