#include "platform/host/View.h"

#include "platform/oda/OdDbDatabase.h"

#include <QHash>
#include <QVariantList>

namespace host {

namespace {

QHash<const OdDbDatabase*, ViewWindow>& views()
{
    static QHash<const OdDbDatabase*, ViewWindow> all;
    return all;
}

bool extentsView(const OdDbDatabase& database, ViewWindow& view)
{
    OdGeExtents3d extents;
    if (!database.computeExtents(extents))
        return false;
    view.centerX = (extents.minPoint.x + extents.maxPoint.x) / 2;
    view.centerY = (extents.minPoint.y + extents.maxPoint.y) / 2;
    view.width = extents.maxPoint.x - extents.minPoint.x;
    view.height = extents.maxPoint.y - extents.minPoint.y;
    return true;
}

}  // namespace

ViewWindow ActiveView(const OdDbDatabase& database)
{
    const auto found = views().constFind(&database);
    if (found != views().constEnd())
        return found.value();
    ViewWindow view;
    extentsView(database, view);
    return view;
}

void SetActiveView(OdDbDatabase& database, const ViewWindow& view)
{
    views().insert(&database, view);
    database.setSysVar(QStringLiteral("VIEWCTR"), QVariantList{view.centerX, view.centerY, 0.0});
    database.setSysVar(QStringLiteral("VIEWSIZE"), view.height);
}

bool ZoomExtents(OdDbDatabase& database)
{
    ViewWindow view;
    if (!extentsView(database, view))
        return false;
    SetActiveView(database, view);
    return true;
}

void ForgetView(const OdDbDatabase& database)
{
    views().remove(&database);
}

}  // namespace host
