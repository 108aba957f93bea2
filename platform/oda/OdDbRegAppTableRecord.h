#pragma once
// A registered application: the name under which XData is filed.
#include "platform/oda/OdDbSymbolTable.h"

class OdDbRegAppTableRecord : public OdDbSymbolTableRecord {
    ODDB_DECLARE_MEMBERS(OdDbRegAppTableRecord, "APPID")
protected:
    const char* recordSubclass() const override { return "AcDbRegAppTableRecord"; }
};
using OdDbRegAppTableRecordPtr = OdSmartPtr<OdDbRegAppTableRecord>;
