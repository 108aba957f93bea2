#pragma once
// Pages of a project drawing: each lives on the layers B, B$DE (sheet
// references), B$FORMATO (frame) and B$SELO (title block) of its base layer B.
// Making a page current freezes every other page.
#include <QString>

class OdDbDatabase;

namespace vx {

// Makes the page of layer L current and L the current layer; true when L is
// the current layer afterwards. "0" and unknown layers change nothing.
bool SetCurrentPage(OdDbDatabase& database, const QString& layer);

}  // namespace vx
