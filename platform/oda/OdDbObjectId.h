#pragma once
// The identity of an object in a database. Copyable and hashable; stays valid (as
// "erased") after the object is erased and null only when it names nothing at all.
#include "platform/oda/OdDbHandle.h"
#include "platform/oda/OdDbLargeAllocator.h"
#include "platform/oda/OdSmartPtr.h"
#include <functional>

class OdDbDatabase;
class OdDbObject;
struct OdDbStub;

class OdDbObjectId {
public:
    OdDbObjectId() = default;
    static const OdDbObjectId kNull;

    bool isNull() const { return m_stub == nullptr; }
    // Names an object that exists in memory (erased or not).
    bool isValid() const;
    bool isErased() const;
    OdDbHandle handle() const;
    OdDbDatabase* database() const;

    // Opens the object. Throws OdError: eNullObjectId for a null id or an id whose
    // object is missing, eWasErased for an erased object unless openErased.
    OdDbObjectPtr openObject(OdDb::OpenMode mode = OdDb::kForRead, bool openErased = false) const;
    // Opens the object as class T; throws OdError(eWrongObjectType) when it is not one.
    template <class T> OdSmartPtr<T> openObjectAs(OdDb::OpenMode mode = OdDb::kForRead, bool openErased = false) const;
    // As openObjectAs, but a null pointer instead of an exception on any failure.
    template <class T> OdSmartPtr<T> tryOpenObjectAs(OdDb::OpenMode mode = OdDb::kForRead) const noexcept;

    bool operator==(const OdDbObjectId&) const = default;
    bool operator<(const OdDbObjectId& o) const { return handle().value() < o.handle().value(); }

    // Internal: the database's slot for the object.
    explicit OdDbObjectId(OdDbStub* stub) : m_stub(stub) {}
    OdDbStub* stub() const { return m_stub; }

private:
    OdDbStub* m_stub = nullptr;
};

template <> struct std::hash<OdDbObjectId> {
    size_t operator()(const OdDbObjectId& id) const noexcept { return std::hash<const void*>()(id.stub()); }
};

// a block of a large drawing lists hundreds of thousands
using OdDbObjectIdArray = std::vector<OdDbObjectId, OdDbLargeAllocator<OdDbObjectId>>;
