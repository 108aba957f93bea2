#pragma once
// Symbol tables (blocks, layers, text styles, registered applications, line types,
// views, UCSs, viewports, dimension styles) and the base of their records.
#include "platform/oda/OdDbObject.h"
#include <optional>
#include <unordered_map>
#include <vector>

class OdDbSymbolTableRecord : public OdDbObject {
public:
    QString getName() const { return m_name; }
    void setName(const QString& name);   // needs write access
    int flags() const { return m_flags; }  // group code 70
    void setFlags(int flags);
    bool isDependent() const { return m_flags & 16; }   // comes from an external reference

    bool dxfInTag(const OdDxfTag& tag, OdDxfIn& in) override;
    void dxfOutFields(OdDxfOut& out) const override;
    bool isInObjectsSection() const override { return false; }

protected:
    OdDbSymbolTableRecord() = default;
    // The record's own subclass marker, written after AcDbSymbolTableRecord.
    virtual const char* recordSubclass() const = 0;
    void outNameAndFlags(OdDxfOut& out) const;

private:
    QString m_name;
    int m_flags = 0;
    bool m_flagsRead = false;
};
using OdDbSymbolTableRecordPtr = OdSmartPtr<OdDbSymbolTableRecord>;

// A record of a table whose records this model keeps as group codes (line types,
// views, UCSs, viewports, dimension styles).
class OdDbRawSymbolTableRecord : public OdDbSymbolTableRecord {
public:
    explicit OdDbRawSymbolTableRecord(const QString& dxfName) : m_dxfName(dxfName) {}
    static OdSmartPtr<OdDbRawSymbolTableRecord> createObject(const QString& dxfName)
    {
        auto* record = new OdDbRawSymbolTableRecord(dxfName);
        return OdSmartPtr<OdDbRawSymbolTableRecord>(static_cast<OdDbRawSymbolTableRecord*>(openNew(record)));
    }
    QString dxfName() const override { return m_dxfName; }
    OdDbObject* cloneObject() const override { return new OdDbRawSymbolTableRecord(*this); }
    void dxfOutFields(OdDxfOut& out) const override;

protected:
    const char* recordSubclass() const override;

private:
    QString m_dxfName;
};

class OdDbSymbolTable : public OdDbObject {
    ODDB_DECLARE_MEMBERS(OdDbSymbolTable, "TABLE")
public:
    bool isInObjectsSection() const override { return false; }
    // Table name as in DXF: "BLOCK_RECORD", "LAYER", "STYLE", "APPID", "LTYPE" ...
    QString tableName() const { return m_tableName; }
    void setTableName(const QString& name) { m_tableName = name; }

    // The record of that name (no regard to case, erased records skipped); null id when absent.
    OdDbObjectId getAt(const QString& name) const;
    bool has(const QString& name) const { return !getAt(name).isNull(); }
    // Adds a new record to the table (and the database). Needs write access; throws
    // eDuplicateRecordName when a record of that name exists, eInvalidInput for an empty name.
    OdDbObjectId add(const OdDbSymbolTableRecordPtr& record);
    // Record ids in table order, erased records skipped unless asked for.
    OdDbObjectIdArray recordIds(bool includeErased = false) const;

    bool dxfInTag(const OdDxfTag& tag, OdDxfIn& in) override;
    void dxfOutFields(OdDxfOut& out) const override;

    // Internal: a record of this table changed its name.
    void recordRenamed() { m_byName.reset(); }

private:
    friend struct OdDbInternals;
    using NameIndex = std::unordered_multimap<size_t, size_t>;
    const NameIndex& byName() const;

    QString m_tableName;
    OdDbObjectIdArray m_records;
    // Positions in m_records by the hash of the name as case-insensitive comparison
    // folds it; made on the first lookup, extended by appends, dropped on removals and
    // renames. Erased records stay in it (lookups pass over them), so erasing and
    // restoring a record need no update.
    mutable std::optional<NameIndex> m_byName;
};
using OdDbSymbolTablePtr = OdSmartPtr<OdDbSymbolTable>;
// The tables share one class; these names read as the host SDK's.
using OdDbBlockTable = OdDbSymbolTable;
using OdDbLayerTable = OdDbSymbolTable;
using OdDbTextStyleTable = OdDbSymbolTable;
using OdDbRegAppTable = OdDbSymbolTable;
using OdDbBlockTablePtr = OdDbSymbolTablePtr;
using OdDbLayerTablePtr = OdDbSymbolTablePtr;
using OdDbTextStyleTablePtr = OdDbSymbolTablePtr;
using OdDbRegAppTablePtr = OdDbSymbolTablePtr;
