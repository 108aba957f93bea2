/*
 * Gives an uninterpreted entity the behaviour it needs beyond keeping its tags. Erasing and
 * copying carry its sub-entities along, audit repairs an MTEXT whose style name has no record,
 * extents come from its point tags and its sub-entities, and writing appends the kept tags after
 * the common properties.
 */
#include "platform/oda/OdDbRawEntity.h"
#include "platform/oda/OdDbAuditInfo.h"
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbEntityCopier.h"
#include "platform/oda/OdDbSymbolTable.h"
#include "platform/oda/OdDxfFiler.h"
#include "odinternal/OdDbInternals.h"
#include <charconv>

void OdDbRawEntity::erase(bool erasing)
{
    OdDbEntity::erase(erasing);
    // Sub-entities get the same erased state directly, so unerasing the owner brings them back
    // too; invalid ids are skipped.
    for (const auto& id : m_subEntities)
        if (id.isValid())
            OdDbInternals::setErased(*id.stub()->object, erasing);
}

void OdDbRawEntity::audit(OdDbAuditInfo& info)
{
    OdDbEntity::audit(info);
    OdDbDatabase* db = database();
    if (!db || m_dxfName != QLatin1String("MTEXT") || !db->getTextStyleTableId().isValid())
        return;
    QString style;
    // Only the first code-7 tag is the style; an empty value means no style and is not checked.
    extraTags().forEach([&](int code, std::string_view value) {
        if (code == 7 && style.isNull())
            style = QString::fromUtf8(value.data(), qsizetype(value.size()));
    });
    if (style.isEmpty() || static_cast<OdDbSymbolTable*>(db->getTextStyleTableId().stub()->object)->has(style))
        return;
    info.errorsFound(QStringLiteral("%1 %2: text style \"%3\" does not exist").arg(m_dxfName, handle().ascii(), style),
                     QStringLiteral("set to Standard"));
    // Nothing changes unless fixing is asked for; setFirst replaces the first code-7 tag in place.
    if (info.fixErrors())
        extraTags().setFirst(7, "Standard");
}

bool OdDbRawEntity::getGeomExtents(OdGeExtents3d& extents) const
{
    OdGeExtents3d own;
    OdGePoint3d point;
    bool pending = false;
    auto flush = [&] { if (pending) own.addPoint(point); pending = false; };
    // Tags are grouped by tens: an x (10-18) starts a new point, and the following y (20-28) and z
    // (30-38) fill it in. Codes ending in 9 are skipped. For example, 10 "1", 20 "2", 11 "3", 21
    // "4" give (1,2,0) and (3,4,0).
    extraTags().forEach([&](int code, std::string_view value) {
        const int axis = code / 10;   // 1 x, 2 y, 3 z for codes 10-38
        if (code < 10 || code > 38 || code % 10 > 8)
            return;
        double v = 0;
        // from_chars does not skip leading spaces; text it cannot parse leaves 0.
        while (!value.empty() && value.front() == ' ')
            value.remove_prefix(1);
        std::from_chars(value.data(), value.data() + value.size(), v);
        if (axis == 1) { flush(); point = {v, 0, 0}; pending = true; }
        else if (axis == 2) point.y = v;
        else point.z = v;
    });
    // The last point is still pending after the loop.
    flush();
    for (const auto& id : m_subEntities)
        if (id.isValid() && !id.isErased())
            static_cast<OdDbEntity*>(id.stub()->object)->getGeomExtents(own);
    // The caller's extents only grow; the result says whether this entity itself had any.
    extents.addExt(own);
    return own.isValidExtents();
}

void OdDbRawEntity::dxfOutFields(OdDxfOut& out) const
{
    OdDbEntity::dxfOutFields(out);
    out.raw(extraTags());
}

void OdDbRawEntity::completeCopy(OdDbEntity& copy, OdDbEntityCopier& copier) const
{
    auto& raw = static_cast<OdDbRawEntity&>(copy);
    // A dimension or table draws through an anonymous block it names (group code 2)
    // rather than references.
    const bool dimension = m_dxfName.endsWith(QLatin1String("DIMENSION"));
    // The first code-2 tag is the block name and the first code-3 tag the style name; only
    // dimensions bring their style.
    if (dimension || m_dxfName == QLatin1String("ACAD_TABLE")) {
        QString blockName, styleName;
        extraTags().forEach([&](int code, std::string_view value) {
            QString& name = code == 2 ? blockName : styleName;
            if ((code == 2 || code == 3) && name.isNull())
                name = QString::fromUtf8(value.data(), qsizetype(value.size()));
        });
        if (dimension)
            copier.bringRecord(QStringLiteral("DIMSTYLE"), styleName);
        const OdDbObjectId block = blockName.isEmpty() || !database() ? OdDbObjectId()
            : static_cast<OdDbSymbolTable*>(database()->getBlockTableId().stub()->object)->getAt(blockName);
        // The copy's tag names the copied block, whose name may differ from the source block's
        // name; a name with no block leaves the tags as they are.
        if (block.isValid()) {
            const OdDbObjectId copied = copier.blockCopy(block);
            const QByteArray copiedName = static_cast<OdDbBlockTableRecord*>(copied.stub()->object)->getName().toUtf8();
            raw.extraTags().setFirst(2, std::string_view(copiedName.constData(), size_t(copiedName.size())));
        }
    }
    // Live sub-entities are copied as owned by the copy; erased ones are dropped.
    for (const auto& id : m_subEntities)
        if (id.isValid() && !id.isErased())
            OdDbInternals::appendSubEntity(raw, copier.ownedCopy(*static_cast<OdDbEntity*>(id.stub()->object), copy.objectId()));
}
