#pragma once
// Base of everything stored in a drawing database: identity, owner, open state,
// erase flag, extended data (XData) and the extension dictionary.
#include "platform/oda/OdDbArenaAllocator.h"
#include "platform/oda/OdDbObjectId.h"
#include "platform/oda/OdDbRawTags.h"
#include "platform/oda/OdDbTypedValue.h"
#include "platform/oda/OdError.h"
#include "platform/oda/OdSmartPtr.h"
#include <QString>
#include <QStringList>
#include <span>

class OdDbDatabase;
class OdDbAuditInfo;
class OdDbObjectArena;
class OdDxfIn;
class OdDxfOut;
struct OdDxfTag;
struct OdDbSequenceEnd;

// The database's slot for one object: what an OdDbObjectId points at.
struct OdDbStub {
    OdDbDatabase* database = nullptr;
    OdDbHandle handle;
    OdDbObject* object = nullptr;   // owned by the database; null while only referenced
};

// Declares the members every concrete class has: its DXF name, a factory giving a
// new object open for write, and the copy used by cloning.
#define ODDB_DECLARE_MEMBERS(ClassName, DxfName)                                       \
public:                                                                                \
    static OdSmartPtr<ClassName> createObject() { return OdSmartPtr<ClassName>(static_cast<ClassName*>(openNew(new ClassName))); } \
    QString dxfName() const override { return QStringLiteral(DxfName); }                 \
    OdDbObject* cloneObject() const override { return new ClassName(*this); }

// Gives the class's DXF field tables (OdDxfFieldsOf<ClassName>, see OdDxfFields.h)
// its private members.
template <class T> struct OdDxfFieldsOf;
#define ODDB_DXF_FIELDS(ClassName) friend struct OdDxfFieldsOf<ClassName>;

class OdDbObject {
public:
    virtual ~OdDbObject();
    virtual QString dxfName() const = 0;   // "LINE", "DICTIONARY" ...

    OdDbObjectId objectId() const { return OdDbObjectId(m_stub); }
    OdDbHandle handle() const { return m_stub ? m_stub->handle : OdDbHandle(); }
    OdDbDatabase* database() const { return m_stub ? m_stub->database : nullptr; }
    bool isDBRO() const { return m_stub != nullptr; }   // database resident
    OdDbObjectId ownerId() const { return OdDbObjectId(m_owner); }
    void setOwnerId(OdDbObjectId owner);

    // Open state. Changing an object that is not open for write throws eNotOpenForWrite.
    OdDb::OpenMode openMode() const { return OdDb::OpenMode(m_mode); }
    bool isReadEnabled() const { return m_mode != OdDb::kNotOpen; }
    bool isWriteEnabled() const { return m_mode == OdDb::kForWrite; }
    void upgradeOpen();
    void downgradeOpen();
    void assertReadEnabled() const;
    void assertWriteEnabled() const;
    long numRefs() const { return m_refs; }   // smart pointers holding the object

    bool isErased() const { return m_erased; }
    // Erases (or, with false, restores) the object; needs it open for write.
    virtual void erase(bool erasing = true);

    // XData of one application: the application item (group code 1001) first, then the
    // items in order; empty when the object has none for that application.
    OdDbTypedValues xData(const QString& appName) const;
    // The same items without a copy; valid until the object's XData changes.
    std::span<const OdDbTypedValue> xDataItems(const QString& appName) const;
    // All XData, application by application.
    std::span<const OdDbTypedValue> xData() const { return m_xdata; }
    // Replaces the XData of the application named by items[0] (group code 1001); an
    // application item alone removes that application's data. Needs write access.
    void setXData(const OdDbTypedValues& items);
    QStringList xDataApps() const;
    bool hasXData(const QString& appName) const;

    OdDbObjectId extensionDictionary() const { return OdDbObjectId(m_extensionDictionary); }
    // Makes the extension dictionary when missing (object must be in a database).
    OdDbObjectId createExtensionDictionary();

    // Reads one body tag of DXF; false when the class does not interpret it.
    virtual bool dxfInTag(const OdDxfTag& tag, OdDxfIn& in);
    // Writes the body (subclass markers and fields) of DXF.
    virtual void dxfOutFields(OdDxfOut& out) const;
    // Checks (and with fixing, repairs) the object; the database audit calls it.
    virtual void audit(OdDbAuditInfo& info);

    // Internals shared with the database, its reader and writer.
    virtual OdDbObject* cloneObject() const = 0;
    // False for entities and symbol tables and their records, which DXF lists elsewhere
    // (asked for every object read: cheaper than a type test).
    virtual bool isInObjectsSection() const { return true; }
    const OdDbRawTags& extraTags() const { return m_extra; }
    OdDbRawTags& extraTags() { return m_extra; }
    const OdDbRawTags& appDataTags() const { return m_appData; }
    OdDbRawTags& appDataTags() { return m_appData; }
    void attach(OdDbStub* stub) { m_stub = stub; }
    void addRef();
    void releaseRef();
    void openAs(OdDb::OpenMode mode);

protected:
    OdDbObject() = default;
    OdDbObject(const OdDbObject& other);   // copies content, not identity or open state
    OdDbObject& operator=(const OdDbObject&) = delete;
    static OdDbObject* openNew(OdDbObject* object) { object->m_mode = OdDb::kForWrite; return object; }
    // Containers the reader fills take their memory from the arena of the database the
    // object is read into (the database calls this when it makes the object there).
    virtual void useArena(OdDbObjectArena& arena);

private:
    friend struct OdDbInternals;   // the reader, the writer and the database's own operations
    // The SEQEND closing the attributes or vertices that follow the object; null when none do.
    virtual OdDbSequenceEnd* closingSequenceEnd() { return nullptr; }

    using XDataChain = OdDbArenaVector<OdDbTypedValue>;
    OdDbStub* m_stub = nullptr;
    OdDbStub* m_owner = nullptr;
    OdDbStub* m_extensionDictionary = nullptr;
    int m_refs = 0;
    int8_t m_mode = OdDb::kNotOpen;   // an OdDb::OpenMode; a byte keeps the flags in one word
    bool m_erased = false;
    bool m_inArena = false;   // destroyed with its database's arena, never deleted
    XDataChain m_xdata;
    OdDbRawTags m_extra;     // body tags this class does not interpret
    OdDbRawTags m_appData;   // 102 groups other than the extension dictionary
};

template <class T> OdSmartPtr<T> OdDbObjectId::openObjectAs(OdDb::OpenMode mode, bool openErased) const
{
    OdDbObjectPtr object = openObject(mode, openErased);
    OdSmartPtr<T> typed = object.template cast<T>();
    if (!typed)
        throw OdError(eWrongObjectType, QStringLiteral("Object %1 (%2) is not of the class asked for")
                                            .arg(handle().ascii(), object->dxfName()));
    return typed;
}

template <class T> OdSmartPtr<T> OdDbObjectId::tryOpenObjectAs(OdDb::OpenMode mode) const noexcept
{
    try {
        return openObject(mode).template cast<T>();
    } catch (const OdError&) {
        return {};
    }
}
