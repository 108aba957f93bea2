#pragma once
// A dictionary: named entries pointing at objects, kept in insertion order.
#include "platform/oda/OdDbObject.h"
#include <utility>
#include <vector>

class OdDbDictionary final : public OdDbObject {
    ODDB_DECLARE_MEMBERS(OdDbDictionary, "DICTIONARY")
    ODDB_DXF_FIELDS(OdDbDictionary)
public:
    struct Entry {
        QString name;
        OdDbObjectId id;
    };

    // The entry of that name (names compare without regard to case); null id when absent.
    OdDbObjectId getAt(const QString& name) const;
    bool has(const QString& name) const { return !getAt(name).isNull(); }
    // Adds or replaces the entry. A new object that is not in the database yet joins
    // it, owned by this dictionary. Needs write access.
    OdDbObjectId setAt(const QString& name, const OdDbObjectPtr& object);
    void setAt(const QString& name, OdDbObjectId id);
    // Removes the entry (the object stays); false when there was none.
    bool remove(const QString& name);
    // Entries in order, those whose object is erased skipped unless asked for.
    std::vector<Entry> entries(bool includeErased = false) const;
    size_t numEntries() const { return entries().size(); }
    // The name under which id is filed; empty when it is not.
    QString nameAt(OdDbObjectId id) const;

    bool isHardOwner() const { return m_hardOwner; }
    void setHardOwner(bool hard);

    bool dxfInTag(const OdDxfTag& tag, OdDxfIn& in) override;
    void dxfOutFields(OdDxfOut& out) const override;
    void audit(OdDbAuditInfo& info) override;

private:
    std::vector<Entry> m_entries;
    bool m_hardOwner = false;     // 280
    int m_mergeStyle = 1;         // 281
    QString m_pendingName;        // a 3 waiting for its 350/360 while reading
};
using OdDbDictionaryPtr = OdSmartPtr<OdDbDictionary>;
