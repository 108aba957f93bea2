#pragma once
// A drawing's model space, or one page of it, as an SVG picture on white: what
// it cannot draw is counted by name in a comment of the picture, never an error.
#include "platform/render/SvgCanvas.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class OdDbDatabase;

namespace render {

struct RenderOptions {
    // Only these layers (a page); without them, every layer neither off nor frozen.
    // Layers that are off stay hidden either way.
    std::optional<QStringList> layers;
    // The id of the <svg> element; the picture's styles apply inside it only, so
    // pictures with other ids can share an HTML page.
    QString id = QStringLiteral("drawing");
    // The longer side of the picture in pixels; line weights are drawn at their
    // width on a screen of this size.
    int pixelSize = 1200;
};

struct Picture {
    // The part of the drawing shown, in drawing units.
    double minX = 0, minY = 0, maxX = 1, maxY = 1;
    int width = 1, height = 1;        // pixels
    double unitsPerPixel = 1;
    QString id;
    std::map<QString, int> notDrawn;   // what was left out, by type, and how often
    std::vector<SvgPiece> elementPieces;   // in drawing coordinates, Y up, in order
    std::string styles;                // the elements' classes: colours, and line weights in drawing units

    std::string elements() const;

    // The SVG document; overlay: more elements in drawing coordinates, drawn on top.
    std::string document(std::string_view overlay = {}) const;
    // The same, handed to write piece by piece: a large picture is never copied whole.
    void writeDocument(const std::function<void(std::string_view)>& write, std::string_view overlay = {}) const;
};

Picture RenderDrawing(const OdDbDatabase& database, const RenderOptions& options = {});

}  // namespace render
