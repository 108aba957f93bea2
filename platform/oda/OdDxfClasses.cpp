/*
 * Keeps one static table of DXF type names, each tied to a section, a subclass marker, an R12 flag
 * and a factory, and looks names up in it by a linear scan. A row whose factory is null still
 * counts as known, but its objects are kept as raw tags rather than built as a class. Lookup
 * matches on both section and name, so the same name in another section is a different entry. The
 * QString overload converts the name and forwards to the string_view one.
 */
#include "platform/oda/OdDxfClasses.h"
#include "platform/oda/OdDbAttribute.h"
#include "platform/oda/OdDbAttributeDefinition.h"
#include "platform/oda/OdDbBlockReference.h"
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbCircle.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbDictionary.h"
#include "platform/oda/OdDbEllipse.h"
#include "platform/oda/OdDbLayerTableRecord.h"
#include "platform/oda/OdDbLine.h"
#include "platform/oda/OdDbPoint.h"
#include "platform/oda/OdDbPolyline.h"
#include "platform/oda/OdDbRegAppTableRecord.h"
#include "platform/oda/OdDbTextStyleTableRecord.h"
#include "platform/oda/OdDbXrecord.h"
#include "odinternal/OdDbInternals.h"
#include <iterator>

namespace {

// Wraps the internal constructor template as a plain function, so every row can hold a pointer of
// the one signature the construct field expects.
template <class T> OdDbObject* construct(OdDbDatabase& database) { return OdDbInternals::constructObject<T>(database); }

// Short aliases for the section of each row below.
constexpr auto kEntity = OdDxfSection::kEntities;
constexpr auto kRecord = OdDxfSection::kTableRecords;
constexpr auto kObject = OdDxfSection::kObjects;

// Most frequent first within a section: the reader looks each object's type up here.
const OdDxfClass kClasses[] = {
    {"INSERT", kEntity, "AcDbBlockReference", true, construct<OdDbBlockReference>},
    {"ATTRIB", kEntity, "AcDbAttribute", true, construct<OdDbAttribute>},
    {"LWPOLYLINE", kEntity, "AcDbPolyline", true, construct<OdDbPolyline>},
    {"LINE", kEntity, "AcDbLine", true, construct<OdDbLine>},
    {"TEXT", kEntity, "AcDbText", true, construct<OdDbText>},
    {"ATTDEF", kEntity, "AcDbAttributeDefinition", true, construct<OdDbAttributeDefinition>},
    {"CIRCLE", kEntity, "AcDbCircle", true, construct<OdDbCircle>},
    {"ELLIPSE", kEntity, "AcDbEllipse", false, construct<OdDbEllipse>},
    {"POINT", kEntity, "AcDbPoint", true, construct<OdDbPoint>},
    // kept as read (their markers stay among their tags)
    {"ARC", kEntity, nullptr, true, nullptr},
    {"TRACE", kEntity, nullptr, true, nullptr},
    {"SOLID", kEntity, nullptr, true, nullptr},
    {"SHAPE", kEntity, nullptr, true, nullptr},
    {"POLYLINE", kEntity, nullptr, true, nullptr},
    {"VERTEX", kEntity, nullptr, true, nullptr},
    {"3DFACE", kEntity, nullptr, true, nullptr},

    {"LAYER", kRecord, "AcDbLayerTableRecord", true, construct<OdDbLayerTableRecord>},
    {"STYLE", kRecord, "AcDbTextStyleTableRecord", true, construct<OdDbTextStyleTableRecord>},
    {"APPID", kRecord, "AcDbRegAppTableRecord", true, construct<OdDbRegAppTableRecord>},
    {"BLOCK_RECORD", kRecord, "AcDbBlockTableRecord", false, construct<OdDbBlockTableRecord>},
    // kept as read
    {"LTYPE", kRecord, "AcDbLinetypeTableRecord", true, nullptr},
    {"VIEW", kRecord, "AcDbViewTableRecord", true, nullptr},
    {"UCS", kRecord, "AcDbUCSTableRecord", true, nullptr},
    {"VPORT", kRecord, "AcDbViewportTableRecord", true, nullptr},
    {"DIMSTYLE", kRecord, "AcDbDimStyleTableRecord", true, nullptr},

    {"DICTIONARY", kObject, "AcDbDictionary", false, construct<OdDbDictionary>},
    {"XRECORD", kObject, "AcDbXrecord", false, construct<OdDbXrecord>},
};

} // namespace

const OdDxfClass* odDxfClass(OdDxfSection section, std::string_view dxfName)
{
    // The section is compared before the name. For example, odDxfClass(kTableRecords, "LINE")
    // returns null, because the LINE row is in kEntities. The first matching row wins, so rows
    // near the front cost fewer comparisons.
    for (const OdDxfClass& known : kClasses)
        if (known.section == section && dxfName == known.dxfName)
            return &known;
    // Null covers both an unknown name and a known name asked for in the wrong section.
    return nullptr;
}

const OdDxfClass* odDxfClass(OdDxfSection section, const QString& dxfName)
{
    // toLatin1 turns characters outside Latin-1 into '?', which no row's name contains, so such
    // names find nothing. The array must stay alive while the string_view points into it, which it
    // does until the call returns.
    const QByteArray name = dxfName.toLatin1();
    return odDxfClass(section, std::string_view(name.constData(), size_t(name.size())));
}
