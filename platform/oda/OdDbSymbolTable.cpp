/*
 * Keeps a table's records in the order they were added and finds them by name, without regard to
 * case, through a lazily built multimap from a folded-name hash to position. Records read from DXF
 * take their first name (2) and flags (70) tags, and renaming a record notifies its table. Writing
 * emits the subclass markers, name and flags; a table's record count is recomputed from its live
 * records.
 */
#include "platform/oda/OdDbSymbolTable.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDxfClasses.h"
#include "platform/oda/OdDxfFiler.h"
#include "platform/oda/OdNameCompare.h"
#include "odinternal/OdDbInternals.h"
#include <algorithm>

namespace {

// Hash of a name for lookups without regard to case: names that QString::compare
// finds equal ignoring case hash alike, as each code unit is folded the way that
// comparison folds it (a low surrogate together with its high one).
size_t foldedNameHash(const QString& name)
{
    // This is 64-bit FNV-1a, with each folded unit mixed in as one value.
    size_t hash = 14695981039346656037ull;
    char16_t previous = 0;
    for (const QChar unit : name) {
        const char16_t code = unit.unicode();
        char32_t folded = code;
        // The ASCII path folds only A-Z, matching full case folding for those code units.
        if (code < 0x80)
            folded = code >= u'A' && code <= u'Z' ? code + (u'a' - u'A') : code;
        else if (QChar::isLowSurrogate(code) && QChar::isHighSurrogate(previous))
            folded = QChar::toCaseFolded(QChar::surrogateToUcs4(previous, code));
        else
            folded = QChar::toCaseFolded(char32_t(code));
        previous = code;
        hash = (hash ^ folded) * 1099511628211ull;
    }
    return hash;
}

// This assumes the stub holds a loaded symbol-table record.
const OdDbSymbolTableRecord* recordOf(OdDbObjectId id)
{
    return static_cast<const OdDbSymbolTableRecord*>(id.stub()->object);
}

}  // namespace

void OdDbSymbolTableRecord::setName(const QString& name)
{
    assertWriteEnabled();
    m_name = name;
    // the owning table finds its records by name
    const OdDbObjectId owner = ownerId();
    if (auto* table = owner.isValid() ? dynamic_cast<OdDbSymbolTable*>(owner.stub()->object) : nullptr)
        table->recordRenamed();
}

void OdDbSymbolTableRecord::setFlags(int flags)
{
    assertWriteEnabled();
    m_flags = flags;
}

bool OdDbSymbolTableRecord::dxfInTag(const OdDxfTag& tag, OdDxfIn& in)
{
    // Only the first code-2 tag sets the name; later ones return false and are left to other
    // handlers.
    if (tag.code == 2 && m_name.isEmpty()) {
        m_name = in.name(tag);   // the name entities then give as their layer, block or style
        return true;
    }
    // A separate flag records that flags were read, since 0 is a valid value and cannot mark "not
    // read".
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
    // The subclass comes from the known DXF classes for this record name; unknown names fall back
    // to the generic record subclass.
    const OdDxfClass* known = odDxfClass(OdDxfSection::kTableRecords, m_dxfName);
    return known && known->subclass ? known->subclass : "AcDbSymbolTableRecord";
}

void OdDbRawSymbolTableRecord::dxfOutFields(OdDxfOut& out) const
{
    out.subclass("AcDbSymbolTableRecord");
    out.subclass(recordSubclass());
    outNameAndFlags(out);
    out.raw(extraTags());
}

const OdDbSymbolTable::NameIndex& OdDbSymbolTable::byName() const
{
    // The index is built on the first lookup and covers erased records too, which getAt then
    // filters out.
    if (!m_byName) {
        m_byName.emplace();
        m_byName->reserve(m_records.size());
        for (size_t position = 0; position < m_records.size(); ++position)
            if (m_records[position].isValid())
                m_byName->emplace(foldedNameHash(recordOf(m_records[position])->getName()), position);
    }
    return *m_byName;
}

OdDbObjectId OdDbSymbolTable::getAt(const QString& name) const
{
    // the first record in table order, as names may repeat among erased records
    // (and in damaged files); equal hashes are only candidates
    std::optional<size_t> first;
    const auto [begin, end] = byName().equal_range(foldedNameHash(name));
    for (auto candidate = begin; candidate != end; ++candidate) {
        const size_t position = candidate->second;
        const OdDbObjectId& id = m_records[position];
        // Candidates come in hash order, not table order, so positions after the best match found
        // so far are skipped.
        if ((first && *first < position) || !id.isValid() || id.isErased())
            continue;
        if (odNamesEqual(recordOf(id)->getName(), name))
            first = position;
    }
    return first ? m_records[*first] : OdDbObjectId();
}

void OdDbInternals::appendRecord(OdDbSymbolTable& table, OdDbObjectId id)
{
    table.m_records.push_back(id);
    // The index is updated only when it already exists; otherwise the next lookup builds it with
    // this record included.
    if (table.m_byName && id.isValid())
        table.m_byName->emplace(foldedNameHash(recordOf(id)->getName()), table.m_records.size() - 1);
}

OdDbObjectId OdDbSymbolTable::add(const OdDbSymbolTableRecordPtr& record)
{
    assertWriteEnabled();
    // The checks come before addObject, so a record that fails them is never added to the
    // database.
    if (!database())
        throw OdError(eNotInDatabase, QStringLiteral("The table is not in a database"));
    if (record->getName().isEmpty())
        throw OdError(eInvalidInput, QStringLiteral("A %1 record needs a name").arg(m_tableName));
    if (has(record->getName()))
        throw OdError(eDuplicateRecordName, QStringLiteral("%1 \"%2\" exists already").arg(m_tableName, record->getName()));
    const OdDbObjectId id = database()->addObject(record.get(), objectId());
    OdDbInternals::appendRecord(*this, id);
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

bool OdDbSymbolTable::dxfInTag(const OdDxfTag& tag, OdDxfIn&)
{
    // the record count (70) is recomputed on writing
    return tag.code == 70;
}

void OdDbSymbolTable::dxfOutFields(OdDxfOut& out) const
{
    out.subclass("AcDbSymbolTable");
    // The count covers live records only, matching the records actually written.
    out.integer(70, int64_t(recordIds().size()));
    out.raw(extraTags());
}
