#pragma once
// Special copy: selected objects copied as plain geometry. Block references are
// exploded, the values their visible attributes show become texts, and no copy
// keeps extended data, so nothing copied counts as an electrical object.
#include "platform/oda/OdDbObjectId.h"
#include "platform/oda/OdGe.h"

class OdDbDatabase;

namespace vx {

// Appends to model space the plain copies of the selected entities, in
// selection order, without extended data; returns their ids. A reference that
// cannot be exploded whole contributes nothing.
OdDbObjectIdArray AppendPlainCopies(OdDbDatabase& database, const OdDbObjectIdArray& selection);

// The lower-left corner (z 0) of the entity's extents as the page view measures
// them; the origin when it has none.
OdGePoint3d LowerLeftCorner(const OdDbObjectId& entity);

}  // namespace vx
