/*
 * Reads the id's stub. A null stub is a null id; a stub with no object is a handle that has
 * nothing behind it in memory.
 */
#include "platform/oda/OdDbObject.h"

const OdDbObjectId OdDbObjectId::kNull;

bool OdDbObjectId::isValid() const { return m_stub && m_stub->object; }
bool OdDbObjectId::isErased() const { return m_stub && m_stub->object && m_stub->object->isErased(); }
OdDbHandle OdDbObjectId::handle() const { return m_stub ? m_stub->handle : OdDbHandle(); }
OdDbDatabase* OdDbObjectId::database() const { return m_stub ? m_stub->database : nullptr; }

// The checks run in order: the object must exist, then it must not be erased (unless openErased).
// The open mode changes only after both pass.
OdDbObjectPtr OdDbObjectId::openObject(OdDb::OpenMode mode, bool openErased) const
{
    if (!m_stub || !m_stub->object)
        throw OdError(eNullObjectId, m_stub ? QStringLiteral("No object has handle %1").arg(m_stub->handle.ascii())
                                            : QStringLiteral("Null object id"));
    OdDbObject* object = m_stub->object;
    if (object->isErased() && !openErased)
        throw OdError(eWasErased, QStringLiteral("Object %1 was erased").arg(m_stub->handle.ascii()));
    object->openAs(mode);
    return OdDbObjectPtr(object);
}
