#pragma once
// Layer operations of the page commands. Each opens the layer record for
// writing only when it changes it; a layer that does not exist is left alone.
#include <QString>

class OdDbDatabase;

namespace vx {

// Turns the layer on, thaws it, unlocks it and makes it current, each step
// only when needed. False when the drawing has no layer of that name.
bool MakeLayerUsable(OdDbDatabase& database, const QString& name);

// False when the drawing has no layer of that name.
bool ThawLayer(OdDbDatabase& database, const QString& name);
// Freezes every layer except the one named (no regard to case, as layer names).
void FreezeLayersExcept(OdDbDatabase& database, const QString& kept);
// Makes the layer current (CLAYER); false when it does not exist.
bool MakeLayerCurrent(OdDbDatabase& database, const QString& name);
QString CurrentLayerName(const OdDbDatabase& database);

}  // namespace vx
