#pragma once
// One painter per DXF type: how an entity of that type is drawn from what its
// class offers. Adding a type is one function and one row of the table.
#include "platform/oda/OdDbObjectId.h"
#include "platform/render/DrawingStyle.h"
#include "platform/render/SvgCanvas.h"

#include <QString>

class OdDbBlockReference;
class OdDbEntity;

namespace render {

// What painters draw on, and the walk they hand block contents to.
class Scene {
public:
    virtual ~Scene() = default;
    virtual SvgCanvas& canvas() = 0;
    virtual DrawingStyle& style() = 0;
    // Draws the block's entities through a reference (after the painter returns,
    // in the order asked). reference: the entity that places it, null for none.
    virtual void drawBlock(OdDbObjectId block, const Through& through, const OdDbEntity* reference) = 0;
    // Draws a reference's attributes, which are drawn where the reference is, not
    // inside its block (after the painter returns and the blocks it asked for).
    virtual void drawAttributes(const OdDbBlockReference& reference, const Through& through) = 0;
    // Counts what could not be drawn, by name.
    virtual void notDrawn(const QString& what) = 0;
};

using Painter = void (*)(const OdDbEntity& entity, const Ink& ink, const Through& through, Scene& scene);

struct PainterRow {
    Painter paint = nullptr;
    // References draw their blocks even from a layer that is off (only entities on
    // layer "0" take its state); a frozen layer hides them whole.
    bool drawsBlock = false;
};

// The row for a DXF type name; none (paint null) for a type the renderer cannot draw.
// Attribute definitions have a row that draws nothing: in a block they stand for the
// references' attributes.
PainterRow PainterFor(const QString& dxfName);

}  // namespace render
