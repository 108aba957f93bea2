#include "platform/oda/OdDbAuditInfo.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbRegAppTableRecord.h"
#include "platform/oda/OdDrawingStructure.h"

void OdDbDatabase::audit(OdDbAuditInfo& info)
{
    const OdDb::OpenMode mode = info.fixErrors() ? OdDb::kForWrite : OdDb::kForRead;
    // objects added by fixes are not audited in this pass
    for (size_t i = 0, count = m_stubs.size(); i < count; ++i) {
        OdDbStub& stub = m_stubs[i];
        if (!stub.object || stub.object->isErased())
            continue;
        OdDbObjectPtr object = OdDbObjectId(&stub).openObject(mode);
        object->audit(info);
        for (const QString& app : object->xDataApps()) {
            auto* apps = static_cast<OdDbSymbolTable*>(m_regAppTable.stub()->object);
            if (apps->has(app))
                continue;
            info.errorsFound(QStringLiteral("%1 %2: XData application \"%3\" is not registered")
                                 .arg(object->dxfName(), object->handle().ascii(), app),
                             QStringLiteral("application registered"));
            if (info.fixErrors()) {
                auto record = OdDbRegAppTableRecord::createObject();
                record->setName(app);
                m_regAppTable.openObjectAs<OdDbSymbolTable>(OdDb::kForWrite)->add(record);
            }
        }
    }
    if (info.fixErrors())
        odEnsureDrawingStructure(*this);
    referencesChanged();
}
