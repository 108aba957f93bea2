#pragma once
// How an entity looks where it is drawn: its colour with "by layer" and "by
// block" resolved, its line weight, and whether its layer shows.
#include "platform/render/Affine2d.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class OdDbDatabase;
class OdDbEntity;

namespace render {

// What the references an entity is drawn through hand down to it.
// A line type's dashes: lengths in drawing units, dashes positive, gaps negative,
// dots 0. None (a null pattern) for a continuous line.
using DashPattern = std::vector<double>;

struct Through {
    Affine2d transform;          // block coordinates to the drawing's
    QString layer;               // the layer entities on layer "0" take; empty outside blocks
    uint32_t byBlockColor = 0;   // "by block" colour; black outside blocks
    int byBlockWeight = 25;      // "by block" line weight, hundredths of a millimetre
    const DashPattern* byBlockDashes = nullptr;   // "by block" line type; continuous outside blocks
};

struct Ink {
    uint32_t rgb = 0;
    int lineWeight = 25;   // hundredths of a millimetre
    const DashPattern* dashes = nullptr;   // its line type's, unscaled
    // The dashes as SVG's stroke-dasharray, scaled to where the entity is drawn;
    // empty for a continuous line.
    std::string dashArray;
};

class DrawingStyle {
public:
    // pageLayers: draw only these layers (names compared regardless of case);
    // without them, every layer that is not frozen.
    DrawingStyle(const OdDbDatabase& database, const std::optional<QStringList>& pageLayers);

    // The layer the entity is drawn on: its own, or the reference's for layer "0" in a block.
    QString effectiveLayer(const OdDbEntity& entity, const Through& through) const;
    // The ink of an entity that shows; none for one made invisible or on a layer
    // that is off or frozen. A reference (placesBlock) is hidden only by a frozen
    // layer, which hides everything drawn through it; one that is off hides only
    // the block's entities on layer "0", which take its layer.
    std::optional<Ink> inkIfShown(const OdDbEntity& entity, const Through& through, bool placesBlock);

private:
    struct Look {
        uint32_t rgb = 0;
        int lineWeight = 25;
        const DashPattern* dashes = nullptr;
        bool off = false;
        bool frozen = false;
    };
    const Look& look(const QString& layer);
    const Look& lookUp(const QString& layer);
    // The dashes of a line type by name; none for a continuous one or one the table lacks.
    const DashPattern* dashesOf(const QString& linetype);

    const OdDbDatabase& m_database;
    std::optional<QSet<QString>> m_pageLayers;   // case-folded
    QHash<QString, Look> m_looks;   // a node stays where it is while others are added
    std::array<std::pair<QString, const Look*>, 4> m_recent{};   // the layers last asked for
    size_t m_nextRecent = 0;
    QHash<QString, DashPattern> m_dashes;   // by case-folded line type name; inks point at its nodes
    double m_linetypeScale = 1;             // the drawing's
};

// Colour 7 and any other white show dark on the white background.
uint32_t DarkOnWhite(uint32_t rgb);

// A dash pattern as SVG's stroke-dasharray at a scale: dash and gap lengths in turn,
// beginning with a dash, dots as dashes of no length; empty for no dashes at all.
std::string DashArray(const DashPattern& dashes, double scale);

}  // namespace render
