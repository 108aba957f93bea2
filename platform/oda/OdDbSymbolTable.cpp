#include "platform/oda/OdDbSymbolTable.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDxfFiler.h"
#include <algorithm>

void OdDbSymbolTableRecord::setName(const QString& name)
{
    assertWriteEnabled();
    m_name = name;
}

void OdDbSymbolTableRecord::setFlags(int flags)
{
    assertWriteEnabled();
    m_flags = flags;
}

bool OdDbSymbolTableRecord::dxfInTag(const OdDxfTag& tag, OdDxfIn& in)
{
    if (tag.code == 2 && m_name.isEmpty()) {
        m_name = in.text(tag);
        return true;
    }
    if (tag.code == 70 && !m_flagsRead) {
        m_flags = int(in.integer(tag));
        m_flagsRead = true;
        return true;
    }
    return false;
}

void OdDbSymbolTableRecord::outNameAndFlags(OdDxfOut& out) const
{
    out.text(2, m_name);
    out.integer(70, m_flags);
}

void OdDbSymbolTableRecord::dxfOutFields(OdDxfOut& out) const
{
    out.subclass("AcDbSymbolTableRecord");
    out.subclass(recordSubclass());
    outNameAndFlags(out);
}

const char* OdDbRawSymbolTableRecord::recordSubclass() const
{
    static const std::pair<const char*, const char*> subclasses[] = {
        {"LTYPE", "AcDbLinetypeTableRecord"}, {"VIEW", "AcDbViewTableRecord"}, {"UCS", "AcDbUCSTableRecord"},
        {"VPORT", "AcDbViewportTableRecord"}, {"DIMSTYLE", "AcDbDimStyleTableRecord"}};
    const QByteArray name = m_dxfName.toLatin1();
    for (const auto& [dxf, subclass] : subclasses)
        if (name == dxf)
            return subclass;
    return "AcDbSymbolTableRecord";
}

void OdDbRawSymbolTableRecord::dxfOutFields(OdDxfOut& out) const
{
    out.subclass("AcDbSymbolTableRecord");
    out.subclass(recordSubclass());
    outNameAndFlags(out);
    out.raw(extraTags());
}

OdDbObjectId OdDbSymbolTable::getAt(const QString& name) const
{
    for (const auto& id : m_records) {
        if (!id.isValid() || id.isErased())
            continue;
        auto* record = static_cast<OdDbSymbolTableRecord*>(id.stub()->object);
        if (record->getName().compare(name, Qt::CaseInsensitive) == 0)
            return id;
    }
    return {};
}

OdDbObjectId OdDbSymbolTable::add(const OdDbSymbolTableRecordPtr& record)
{
    assertWriteEnabled();
    if (!database())
        throw OdError(eNotInDatabase, QStringLiteral("The table is not in a database"));
    if (record->getName().isEmpty())
        throw OdError(eInvalidInput, QStringLiteral("A %1 record needs a name").arg(m_tableName));
    if (has(record->getName()))
        throw OdError(eDuplicateRecordName, QStringLiteral("%1 \"%2\" exists already").arg(m_tableName, record->getName()));
    const OdDbObjectId id = database()->addObject(record.get(), objectId());
    m_records.push_back(id);
    return id;
}

OdDbObjectIdArray OdDbSymbolTable::recordIds(bool includeErased) const
{
    OdDbObjectIdArray ids;
    ids.reserve(m_records.size());
    for (const auto& id : m_records)
        if (id.isValid() && (includeErased || !id.isErased()))
            ids.push_back(id);
    return ids;
}

void OdDbSymbolTable::removeRecordRaw(OdDbObjectId id)
{
    m_records.erase(std::remove(m_records.begin(), m_records.end(), id), m_records.end());
}

bool OdDbSymbolTable::dxfInTag(const OdDxfTag& tag, OdDxfIn&)
{
    // the record count (70) is recomputed on writing
    return tag.code == 70;
}

void OdDbSymbolTable::dxfOutFields(OdDxfOut& out) const
{
    out.subclass("AcDbSymbolTable");
    out.integer(70, int64_t(recordIds().size()));
    out.raw(extraTags());
}
