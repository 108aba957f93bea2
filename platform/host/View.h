#pragma once
// The view of a drawing's active viewport: the part of model space on screen,
// as a centre and a size in drawing units. The host keeps one view per
// drawing and mirrors it in the system variables VIEWCTR (centre) and
// VIEWSIZE (height), so (getvar "VIEWCTR") and (getvar "VIEWSIZE") read it.
class OdDbDatabase;

namespace host {

struct ViewWindow {
    double centerX = 0;
    double centerY = 0;
    double width = 0;
    double height = 0;
};

// A drawing whose view was never set shows its extents.
ViewWindow ActiveView(const OdDbDatabase& database);
// Also stored in the drawing's *ACTIVE viewport record, which other programs open it on.
void SetActiveView(OdDbDatabase& database, const ViewWindow& view);
// Shows all of model space; false, and the view unchanged, when nothing in it has extents.
bool ZoomExtents(OdDbDatabase& database);
// Drops what the host keeps for a drawing that goes away.
void ForgetView(const OdDbDatabase& database);

}  // namespace host
