#pragma once
// An object of a class this model does not interpret (LAYOUT, MLINESTYLE ...): its
// DXF name and body tags are kept and written back unchanged.
#include "platform/oda/OdDbObject.h"

class OdDbRawObject : public OdDbObject {
public:
    explicit OdDbRawObject(const QString& dxfName) : m_dxfName(dxfName) {}
    static OdSmartPtr<OdDbRawObject> createObject(const QString& dxfName)
    {
        auto* object = new OdDbRawObject(dxfName);
        return OdSmartPtr<OdDbRawObject>(static_cast<OdDbRawObject*>(openNew(object)));
    }
    QString dxfName() const override { return m_dxfName; }
    OdDbObject* cloneObject() const override { return new OdDbRawObject(*this); }
    // The body as typed values.
    OdDbTypedValues tags() const { return extraTags().typedValues(); }

private:
    QString m_dxfName;
};
