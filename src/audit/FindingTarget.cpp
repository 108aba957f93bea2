/*
 * Builds finding targets: the first handle added belongs to the named object, later calls of also
 * append the other objects, and TargetAt adds the reference's insertion point.
 */
#include "src/audit/FindingTarget.h"

#include "platform/oda/OdDbBlockReference.h"

FindingTarget& FindingTarget::also(const OdDbObjectId& id)
{
    handles.append(id.handle().ascii());
    return *this;
}

FindingTarget TargetAt(const OdDbBlockReference& reference)
{
    FindingTarget target = TargetOf(reference.objectId());
    target.position = reference.position();
    return target;
}

FindingTarget TargetOf(const OdDbObjectId& id)
{
    FindingTarget target;
    target.also(id);
    return target;
}
