/*
 * Builds a loose text entity from a shown attribute-like text, giving it that text's placement,
 * alignment and text settings but a new value, so block contents can become plain geometry.
 */
#include "src/model/PlainText.h"

#include "platform/oda/OdDbText.h"

namespace vx {

OdDbEntityPtr PlainTextLike(const OdDbText& shown, const QString& value)
{
    auto text = OdDbText::createObject();
    // Layer, colour and the other common entity properties come first; the setters after this line
    // then copy the text-specific geometry and style over them.
    text->setPropertiesFrom(shown);
    text->setPosition(shown.position());
    text->setAlignmentPoint(shown.alignmentPoint());
    text->setTextString(value);
    if (shown.height() != 0)
        text->setHeight(shown.height());
    text->setRotation(shown.rotation());
    text->setWidthFactor(shown.widthFactor());
    text->setOblique(shown.oblique());
    text->setThickness(shown.thickness());
    text->setTextStyle(shown.textStyle());
    text->setHorizontalMode(shown.horizontalMode());
    text->setVerticalMode(shown.verticalMode());
    text->setNormal(shown.normal());
    text->mirrorInX(shown.isMirroredInX());
    text->mirrorInY(shown.isMirroredInY());
    return text;
}

}  // namespace vx
