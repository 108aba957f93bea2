#pragma once
// Pages of a project drawing. A page lives on its base layer B and on layers named
// after it: B$DE (sheet references), B$FORMATO (frame), B$SELO (title block) and
// the layers of its schematics (B$01$ESQ ...). The page of any layer is the layer's
// name up to its first "$". The module makes pages current and goes to objects on
// them; vxhost draws them.
#include <QString>
#include <QStringList>

class OdDbDatabase;

namespace host {

// XData applications that mark a page's base layer as the cover or the index page.
inline const QString kCoverPageApp = QStringLiteral("RUR_VX_CAPA");
inline const QString kIndexPageApp = QStringLiteral("RUR_VX_INDICE");

// The page's base layer: the first piece of the name split at "$", empty pieces
// dropped (the whole name when it holds no "$").
QString PageBaseLayer(const QString& layer);
// B$DE, B$SELO and B$FORMATO of base layer B.
QStringList CompanionLayers(const QString& baseLayer);

// The layers that making the page of layer current shows (everything else but
// "0" is frozen): layer itself, B$DE, B$FORMATO and, unless layer is marked as
// the cover or index page, B$SELO, each once. Empty for "0" and for a layer the
// drawing lacks.
QStringList CurrentPageLayers(const OdDbDatabase& database, const QString& layer);

// All that the page of layer shows: "0", its current-page layers, and the page's
// other layers, its schematics, each of which going to an object on it thaws.
QStringList PageLayers(const OdDbDatabase& database, const QString& layer);

// The drawing's pages: layers without "$" (other than "0") that other layers are
// named after, in the order of the layer table.
QStringList ProjectPages(const OdDbDatabase& database);

}  // namespace host
