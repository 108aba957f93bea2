#pragma once
// Going to an object: make its page current, show it and select it.
#include "platform/host/View.h"
#include "platform/oda/OdDbObjectId.h"
#include "platform/oda/OdGe.h"

class OdDbEntity;

namespace vx {

// The extents an object is shown by: lines, lightweight polylines, circles,
// ellipses, texts and attributes, and block references through the entities
// of their definition; other entities add nothing.
bool PageObjectExtents(const OdDbEntity& entity, OdGeExtents3d& extents);

// The view around extents: each side pushed out by a tenth (the low side by a
// tenth of the already widened size), at least one unit in each direction,
// then scaled by factor.
host::ViewWindow ViewAround(const OdGeExtents3d& extents, double factor);

// Makes the page holding the entity current (the page of its layer, whose
// name up to the first "$" is the page's base layer) and thaws the entity's
// layer, tells the Lisp code (setaPaginaCorrente), shows the entity and
// selects it alone. An id that names
// no entity, or an entity without extents, zooms to the drawing's extents.
void GoToObject(OdDbDatabase& database, const OdDbObjectId& id, double factor);

}  // namespace vx
