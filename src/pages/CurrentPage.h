#pragma once
// The current page of a project drawing (its layers: platform/host/ProjectPages.h).
// Making a page current freezes every other page.
#include <QString>

class OdDbDatabase;

namespace vx {

// Makes the page of layer L current and L the current layer; true when L is
// the current layer afterwards. "0" and unknown layers change nothing.
bool SetCurrentPage(OdDbDatabase& database, const QString& layer);

}  // namespace vx
