#pragma once
// An extension record: a free data chain of group codes and values.
#include "platform/oda/OdDbObject.h"

class OdDbXrecord : public OdDbObject {
    ODDB_DECLARE_MEMBERS(OdDbXrecord, "XRECORD")
public:
    const OdDbTypedValues& rbChain() const { return m_data; }
    void setFromRbChain(const OdDbTypedValues& data);   // needs write access

    bool dxfInTag(const OdDxfTag& tag, OdDxfIn& in) override;
    void dxfOutFields(OdDxfOut& out) const override;

private:
    OdDbTypedValues m_data;
    int m_cloning = 1;   // 280
    bool m_cloningRead = false;
};
using OdDbXrecordPtr = OdSmartPtr<OdDbXrecord>;
