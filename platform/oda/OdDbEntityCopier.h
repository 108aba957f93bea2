#pragma once
// What an entity copied into another drawing (wblock, insert, wblockCloneObjects) asks
// of the copying: the target's counterparts of what it names. The entity classes say
// what they name (OdDbEntity::bringNamedRecords, completeCopy); the copying decides
// how each comes over.
#include "platform/oda/OdDbObjectId.h"
#include <QString>

class OdDbEntity;

class OdDbEntityCopier {
public:
    // Brings the source's record of a table ("LAYER", "DIMSTYLE" ...) named so, as the
    // copying's rule for records already there says.
    virtual void bringRecord(const QString& tableName, const QString& name) = 0;
    // The target's block for a block of the source (copied, or kept by the rule); null
    // for a null or missing block.
    virtual OdDbObjectId blockCopy(OdDbObjectId sourceBlock) = 0;
    // Adds a copy of an entity that the original owns (an attribute, a vertex), owned by
    // ownerCopy in the target; its id.
    virtual OdDbObjectId ownedCopy(const OdDbEntity& owned, OdDbObjectId ownerCopy) = 0;

protected:
    ~OdDbEntityCopier() = default;
};
