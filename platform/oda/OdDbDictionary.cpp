/*
 * Keeps a dictionary's named entries in a vector, in the order they were added or read, and
 * matches names without regard to case. Lookups treat an entry whose object is erased as absent,
 * and writing skips such entries. Reading pairs each 3 tag with the 350 or 360 tag after it.
 * Writing uses 360 when the dictionary is a hard owner, and audit drops entries whose id is
 * invalid when fixing.
 */
#include "platform/oda/OdDbDictionary.h"
#include "platform/oda/OdDbAuditInfo.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDxfFields.h"

template <> struct OdDxfFieldsOf<OdDbDictionary> {
    using F = OdDxfField<OdDbDictionary>;
    // the entries (3 name, 350 or 360 object) follow
    static constexpr OdDxfFields kDictionary{"AcDbDictionary", std::array{
        F::flag(280, &OdDbDictionary::m_hardOwner, OdDxfWrite::kUnlessDefault),
        F::integer(281, &OdDbDictionary::m_mergeStyle)}};
};

OdDbObjectId OdDbDictionary::getAt(const QString& name) const
{
    // Entries of erased objects are passed over, so a name may read as absent while setAt still
    // finds its entry and reuses it.
    for (const auto& entry : m_entries)
        if (entry.name.compare(name, Qt::CaseInsensitive) == 0 && !entry.id.isErased())
            return entry.id;
    return {};
}

OdDbObjectId OdDbDictionary::setAt(const QString& name, const OdDbObjectPtr& object)
{
    assertWriteEnabled();
    OdDbObjectId id = object->objectId();
    // A null id means the object is not in a database yet: it joins this dictionary's database,
    // owned by the dictionary; a dictionary outside a database throws eNotInDatabase.
    if (id.isNull()) {
        if (!database())
            throw OdError(eNotInDatabase, QStringLiteral("A dictionary outside a database cannot take new objects"));
        id = database()->addObject(object.get(), objectId());
    }
    setAt(name, id);
    return id;
}

void OdDbDictionary::setAt(const QString& name, OdDbObjectId id)
{
    assertWriteEnabled();
    if (name.isEmpty())
        throw OdError(eInvalidInput, QStringLiteral("Dictionary entries need a name"));
    // A match in any case replaces only the id: the entry keeps the name it was first stored
    // under, and its place in the order.
    for (auto& entry : m_entries)
        if (entry.name.compare(name, Qt::CaseInsensitive) == 0) {
            entry.id = id;
            return;
        }
    m_entries.push_back({name, id});
}

bool OdDbDictionary::remove(const QString& name)
{
    assertWriteEnabled();
    // Only the first entry with that name goes; reading can store two entries of one name, and the
    // second then remains.
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
        if (it->name.compare(name, Qt::CaseInsensitive) == 0) {
            m_entries.erase(it);
            return true;
        }
    return false;
}

std::vector<OdDbDictionary::Entry> OdDbDictionary::entries(bool includeErased) const
{
    std::vector<Entry> result;
    result.reserve(m_entries.size());
    for (const auto& entry : m_entries)
        if (includeErased || !entry.id.isErased())
            result.push_back(entry);
    return result;
}

QString OdDbDictionary::nameAt(OdDbObjectId id) const
{
    for (const auto& entry : m_entries)
        if (entry.id == id)
            return entry.name;
    return {};
}

void OdDbDictionary::setHardOwner(bool hard)
{
    assertWriteEnabled();
    m_hardOwner = hard;
}

bool OdDbDictionary::dxfInTag(const OdDxfTag& tag, OdDxfIn& in)
{
    switch (tag.code) {
    // The name waits in m_pendingName until its handle arrives; a 350 or 360 without a 3 before it
    // gets an empty name.
    case 3: m_pendingName = in.text(tag); return true;
    case 350:
    case 360:
        m_entries.push_back({m_pendingName, OdDbObjectId(in.reference(tag))});
        m_pendingName.clear();
        return true;
    }
    // Any other code is handled by the field table (280, 281) or by what it passes on.
    return odDxfInField<OdDxfFieldsOf<OdDbDictionary>::kDictionary>(*this, tag, in);
}

void OdDbDictionary::dxfOutFields(OdDxfOut& out) const
{
    odDxfOutFields<OdDxfFieldsOf<OdDbDictionary>::kDictionary>(*this, out);
    for (const auto& entry : m_entries) {
        if (!entry.id.isValid() || entry.id.isErased())
            continue;   // a dangling entry is not written
        out.text(3, entry.name);
        // A hard-owning dictionary writes 360 for its entries, any other writes 350.
        out.handle(m_hardOwner ? 360 : 350, entry.id.stub());
    }
}

void OdDbDictionary::audit(OdDbAuditInfo& info)
{
    OdDbObject::audit(info);
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->id.isValid()) {
            ++it;
            continue;
        }
        info.errorsFound(QStringLiteral("DICTIONARY %1: entry \"%2\" points to a missing object").arg(handle().ascii(), it->name),
                         QStringLiteral("entry removed"));
        // When fixing, erase returns the next entry; otherwise the dangling entry is reported and
        // kept.
        it = info.fixErrors() ? m_entries.erase(it) : it + 1;
    }
}
