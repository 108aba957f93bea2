/*
 * Implements the base object: reference counting and open modes, write checks, owner and erase
 * state, XData grouped by application, and extension dictionaries. releaseRef deletes only objects
 * that never joined a database. The assert functions throw OdError when the open mode forbids the
 * access, and the changing methods call assertWriteEnabled first.
 */
#include "platform/oda/OdDbObject.h"
#include "platform/oda/OdDbAuditInfo.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbDictionary.h"
#include "platform/oda/OdDxfFiler.h"
#include "platform/oda/OdNameCompare.h"
#include <cassert>

OdDbObject::~OdDbObject() = default;

// Copies only the erased flag, the XData and the extra tags; the other members get their default
// initial values.
OdDbObject::OdDbObject(const OdDbObject& other)
    : m_erased(other.m_erased), m_xdata(other.m_xdata), m_extra(other.m_extra)
{
}

// Replaces the XData chain with an empty one allocated from the arena, dropping any XData already
// held.
void OdDbObject::useArena(OdDbObjectArena& arena) { m_xdata = XDataChain(OdDbArenaAllocator<OdDbTypedValue>(arena)); }

void OdDbObject::addRef() { ++m_refs; }

void OdDbObject::releaseRef()
{
    if (--m_refs > 0)
        return;
    // An object with a stub belongs to its database, so when the last reference goes it is only
    // closed.
    if (m_stub) {
        m_mode = OdDb::kNotOpen;
        return;
    }
    // never joined a database: the last reference owns it, unless it lies in an arena,
    // whose objects are destroyed with their database only
    assert(!m_inArena);
    delete this;
}

void OdDbObject::openAs(OdDb::OpenMode mode)
{
    // Write always takes effect, but read only when nobody holds a reference, so a read request
    // never downgrades an object that others have open.
    if (m_refs == 0 || mode == OdDb::kForWrite)
        m_mode = mode;
}

void OdDbObject::upgradeOpen()
{
    assertReadEnabled();
    m_mode = OdDb::kForWrite;
}

void OdDbObject::downgradeOpen()
{
    assertReadEnabled();
    m_mode = OdDb::kForRead;
}

void OdDbObject::assertReadEnabled() const
{
    if (m_mode == OdDb::kNotOpen)
        throw OdError(eNotOpenForWrite, QStringLiteral("Object %1 is not open").arg(handle().ascii()));
}

void OdDbObject::assertWriteEnabled() const
{
    if (m_mode != OdDb::kForWrite)
        throw OdError(eNotOpenForWrite, QStringLiteral("Object %1 (%2) is not open for write").arg(handle().ascii(), dxfName()));
}

void OdDbObject::setOwnerId(OdDbObjectId owner)
{
    assertWriteEnabled();
    m_owner = owner.stub();
}

void OdDbObject::erase(bool erasing)
{
    assertWriteEnabled();
    m_erased = erasing;
    if (database())
        database()->referencesChanged();
}

namespace {
// Range [begin, end) of one application's items in a chain of XData.
std::pair<size_t, size_t> appRange(std::span<const OdDbTypedValue> xdata, const QString& appName)
{
    // Only 1001 items that hold text count as application names.
    for (size_t i = 0; i < xdata.size(); ++i) {
        const OdDbStoredText* name = xdata[i].code() == 1001 ? xdata[i].text() : nullptr;
        if (!name || !odNamesEqual(name->view(), appName))
            continue;
        size_t end = i + 1;
        while (end < xdata.size() && xdata[end].code() != 1001)
            ++end;
        return {i, end};
    }
    // When the name is not found, the range is empty at the end, which makes xDataItems empty and
    // hasXData false.
    return {xdata.size(), xdata.size()};
}
}

OdDbTypedValues OdDbObject::xData(const QString& appName) const
{
    const std::span<const OdDbTypedValue> items = xDataItems(appName);
    return OdDbTypedValues(items.begin(), items.end());
}

std::span<const OdDbTypedValue> OdDbObject::xDataItems(const QString& appName) const
{
    const auto [begin, end] = appRange(m_xdata, appName);
    return xData().subspan(begin, end - begin);
}

bool OdDbObject::hasXData(const QString& appName) const
{
    return appRange(m_xdata, appName).first < m_xdata.size();
}

void OdDbObject::setXData(const OdDbTypedValues& items)
{
    assertWriteEnabled();
    if (items.empty() || items.front().code() != 1001)
        throw OdError(eInvalidInput, QStringLiteral("XData must begin with an application name (1001)"));
    for (size_t i = 1; i < items.size(); ++i)
        if (items[i].code() < 1000 || items[i].code() == 1001)
            throw OdError(eInvalidInput, QStringLiteral("XData item %1 has group code %2").arg(i).arg(items[i].code()));
    const auto [begin, end] = appRange(m_xdata, items.front().string());
    // Erasing the application's old range and inserting at that spot replaces its data in place,
    // and a list holding just the name removes the application's XData. For example, [1001 A,
    // 1040, 1001 B, 1070] set with [1001 B, 1000] becomes [1001 A, 1040, 1001 B, 1000].
    const auto at = m_xdata.erase(m_xdata.begin() + qsizetype(begin), m_xdata.begin() + qsizetype(end));
    if (items.size() > 1)
        m_xdata.insert(at, items.begin(), items.end());
}

QStringList OdDbObject::xDataApps() const
{
    QStringList apps;
    for (const auto& item : m_xdata)
        if (item.code() == 1001)
            apps << item.string();
    return apps;
}

OdDbObjectId OdDbObject::createExtensionDictionary()
{
    // Calling this again returns the same dictionary instead of making a second one.
    if (m_extensionDictionary)
        return OdDbObjectId(m_extensionDictionary);
    if (!database())
        throw OdError(eNotInDatabase, QStringLiteral("An extension dictionary needs an object in a database"));
    assertWriteEnabled();
    OdDbDictionaryPtr dictionary = OdDbDictionary::createObject();
    // The dictionary is hard owner of its entries and is added to the database owned by this
    // object.
    dictionary->setHardOwner(true);
    const OdDbObjectId id = database()->addObject(dictionary.get(), objectId());
    m_extensionDictionary = id.stub();
    return id;
}

bool OdDbObject::dxfInTag(const OdDxfTag&, OdDxfIn&) { return false; }

void OdDbObject::dxfOutFields(OdDxfOut& out) const { out.raw(m_extra); }

void OdDbObject::audit(OdDbAuditInfo& info)
{
    // An owner stub that has a non-null handle but no object names an owner that is not there; a
    // null owner, or a stub with a null handle, passes.
    if (m_owner && !m_owner->object && !m_owner->handle.isNull()) {
        info.errorsFound(QStringLiteral("%1 %2: owner %3 does not exist").arg(dxfName(), handle().ascii(), m_owner->handle.ascii()),
                         QStringLiteral("owner cleared"));
        if (info.fixErrors())
            m_owner = nullptr;
    }
}
