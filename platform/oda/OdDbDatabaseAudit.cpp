/*
 * Audits every live object of the drawing, then checks block nesting for cycles, reporting each
 * problem to info and repairing it only when info.fixErrors() is set. Repairs register missing
 * XData applications in the APPID table and erase the block references that close a nesting cycle.
 * When fixing, the required drawing structure is restored after both checks, and the reference
 * index is always marked stale at the end.
 */
#include "platform/oda/OdDbAuditInfo.h"
#include "platform/oda/OdDbBlockNesting.h"
#include "platform/oda/OdDbBlockReference.h"
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbRegAppTableRecord.h"
#include "platform/oda/OdDrawingStructure.h"

namespace {
// A block that places itself, directly or through other blocks, has no end: whatever
// descends into it would never finish. The reference that closes each cycle goes.
void auditBlockCycles(const OdDbDatabase& database, OdDbAuditInfo& info)
{
    const auto blocks = database.getBlockTableId().tryOpenObjectAs<OdDbSymbolTable>();
    if (!blocks)
        return;
    // The visit's callback does nothing: walking every record only lets the nesting find the
    // references that close cycles, which cycleReferences() then lists.
    OdDbBlockNesting nesting;
    for (const OdDbObjectId& id : blocks->recordIds())
        nesting.visitInnermostFirst(id, [](const OdDbBlockTableRecord&) {});
    const auto nameOf = [](OdDbObjectId id) {
        const auto block = id.tryOpenObjectAs<OdDbBlockTableRecord>();
        return block ? block->getName() : QString();
    };
    for (const OdDbObjectId& id : nesting.cycleReferences()) {
        const auto reference = id.openObjectAs<OdDbBlockReference>();
        const QString container = nameOf(reference->ownerId());
        info.errorsFound(QStringLiteral("INSERT %1 in block \"%2\" places block \"%3\", which contains \"%2\": a cycle")
                             .arg(id.handle().ascii(), container, nameOf(reference->blockTableRecord())),
                         QStringLiteral("reference erased"));
        if (info.fixErrors()) {
            // The reference is opened without asking for write access, so it is upgraded before it
            // is erased.
            reference->upgradeOpen();
            reference->erase();
        }
    }
}
}

void OdDbDatabase::audit(OdDbAuditInfo& info)
{
    const OdDb::OpenMode mode = info.fixErrors() ? OdDb::kForWrite : OdDb::kForRead;
    // objects added by fixes are not audited in this pass
    for (size_t i = 0, count = m_stubs.size(); i < count; ++i) {
        OdDbStub& stub = m_stubs[i];
        // Slots without an object and erased objects are skipped; the count fixed before the loop
        // leaves out stubs that fixes append.
        if (!stub.object || stub.object->isErased())
            continue;
        OdDbObjectPtr object = OdDbObjectId(&stub).openObject(mode);
        object->audit(info);
        for (const QString& app : object->xDataApps()) {
            auto* apps = static_cast<OdDbSymbolTable*>(m_regAppTable.stub()->object);
            // The table is read again for each application, so one registered by an earlier fix is
            // found here and reported only once.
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
    auditBlockCycles(*this, info);
    // Runs after all fixes, so records they erased or left missing are made again.
    if (info.fixErrors())
        odEnsureDrawingStructure(*this);
    // Fixes may erase references or add records, so the reference index is rebuilt on next use.
    referencesChanged();
}
