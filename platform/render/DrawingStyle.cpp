/*
 * Resolves how an entity is drawn: its colour, line weight and dashes. inkIfShown picks the layer,
 * which is the reference's for entities on layer "0" inside a block. It gets that layer's Look
 * through look, a four-slot cache of recent layers that sits in front of lookUp's per-name cache,
 * filled from the layer table. It then resolves "by layer" and "by block" against that Look and
 * the Through handed down. dashesOf reads each line type's pattern from the linetype table once
 * per case-folded name, and DashArray turns it into an SVG dash string at the combined scale.
 */
#include "platform/render/DrawingStyle.h"

#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbEntity.h"
#include "platform/oda/OdDbLayerTableRecord.h"
#include "platform/oda/OdDbSymbolTable.h"
#include "platform/render/AciColors.h"
#include "platform/render/SvgCanvas.h"

namespace render {

namespace {

// In hundredths of a millimetre, like the weights it stands in for.
constexpr int kDefaultLineWeight = 25;
// Layer "0", the one entities of a block share with its references.
bool isLayerZero(const QString& layer)
{
    return layer.size() == 1 && layer.at(0) == u'0';
}

// byLayer and byBlock are what those two special values resolve to. Any other negative value,
// known or not, falls to the default, so a result is never negative.
int resolvedWeight(int weight, int byLayer, int byBlock)
{
    switch (weight) {
    case OdDbEntity::kLnWtByLayer: return byLayer;
    case OdDbEntity::kLnWtByBlock: return byBlock;
    case OdDbEntity::kLnWtByLwDefault: return kDefaultLineWeight;
    default: return weight < 0 ? kDefaultLineWeight : weight;
    }
}

bool namesLinetype(const QString& name, QLatin1String kind)
{
    // Comparing sizes first rejects most names without a case-insensitive comparison.
    return name.size() == kind.size() && name.compare(kind, Qt::CaseInsensitive) == 0;
}

}  // namespace

std::string DashArray(const DashPattern& dashes, double scale)
{
    // Lengths alternate dash, gap, dash ...: elements of one kind in a row add up.
    std::vector<double> lengths;
    for (const double element : dashes) {
        const bool gap = element < 0;
        // An even count means a dash comes next: an element of the expected kind starts a new
        // length, and one of the other kind adds to the last. For the pattern {0.5, -0.25, 0,
        // -0.25} at scale 2 this gives 1, 0.5, 0, 0.5.
        if (lengths.size() % 2 == size_t(gap))
            lengths.push_back(std::abs(element) * scale);
        else if (lengths.empty())   // begins with a gap: a dash of no length before it
            lengths = {0, std::abs(element) * scale};
        else
            lengths.back() += std::abs(element) * scale;
    }
    // Example: {1, 2} merges into the single dash 3 and gains a gap of 0. {-0.5, 1} becomes 0, 0.5
    // and then a dash of 1.
    if (lengths.size() % 2 == 1)   // SVG would repeat an odd list, turning a dash into a gap
        lengths.push_back(0);
    double total = 0;
    for (const double length : lengths)
        total += length;
    std::string written;
    // A pattern of dots only, or one whose lengths scale to zero, gives no dash array, so it draws
    // continuous.
    if (total <= 0)
        return written;
    for (const double length : lengths) {
        if (!written.empty())
            written += ' ';
        AppendNumber(written, length);
    }
    return written;
}

uint32_t DarkOnWhite(uint32_t rgb)
{
    return rgb == 0xFFFFFF ? 0x000000 : rgb;
}

DrawingStyle::DrawingStyle(const OdDbDatabase& database, const std::optional<QStringList>& pageLayers)
    : m_database(database)
{
    // Names are case-folded once here, so lookUp only has to fold the layer it checks.
    if (pageLayers) {
        m_pageLayers.emplace();
        for (const QString& layer : *pageLayers)
            m_pageLayers->insert(layer.toCaseFolded());
    }
    // An LTSCALE that is not positive leaves the scale at 1, so dash lengths never become zero or
    // negative through it.
    const double scale = database.getSysVar(QStringLiteral("LTSCALE")).toDouble();
    if (scale > 0)
        m_linetypeScale = scale;
}

const DashPattern* DrawingStyle::dashesOf(const QString& linetype)
{
    const QString key = linetype.toCaseFolded();
    // Patterns are cached by folded name, empty ones too, so a continuous or missing line type
    // reaches the table only once.
    auto found = m_dashes.find(key);
    if (found == m_dashes.end()) {
        DashPattern dashes;
        const auto table = m_database.getLinetypeTableId().tryOpenObjectAs<OdDbSymbolTable>();
        if (const auto record = table ? table->getAt(linetype).tryOpenObjectAs<OdDbObject>() : OdDbObjectPtr()) {
            record->extraTags().forEach([&dashes](int code, std::string_view value) {
                // Each group 49 value among the record's extra tags becomes one element of the
                // pattern, in the order the tags come.
                if (code == 49)
                    dashes.push_back(QByteArray(value.data(), qsizetype(value.size())).toDouble());
            });
        }
        found = m_dashes.insert(key, dashes);
    }
    // An empty pattern is reported as none, which callers treat as a continuous line.
    return found->empty() ? nullptr : &*found;
}

const DrawingStyle::Look& DrawingStyle::look(const QString& layer)
{
    // Entities come in runs of a few layers (a reference's, its attributes').
    for (const auto& [name, look] : m_recent)
        if (look && (name.isSharedWith(layer) || name == layer))   // a name read once is shared by its entities
            return *look;
    // No slot matched: the next slot in turn is overwritten, round-robin, and the loop above skips
    // slots whose Look is still null, so an empty name never matches an unused slot.
    auto& [name, look] = m_recent[m_nextRecent];
    m_nextRecent = (m_nextRecent + 1) % m_recent.size();
    name = layer;
    look = &lookUp(layer);
    return *look;
}

const DrawingStyle::Look& DrawingStyle::lookUp(const QString& layer)
{
    // This cache is keyed by the name exactly as given; only the page-layer test folds case.
    if (const auto found = m_looks.constFind(layer); found != m_looks.constEnd())
        return *found;
    Look look;
    const auto layers = m_database.getLayerTableId().openObjectAs<OdDbLayerTable>();
    if (const auto record = layers->getAt(layer).tryOpenObjectAs<OdDbLayerTableRecord>()) {
        look.rgb = DarkOnWhite(AciToRgb(record->colorIndex()));
        // A layer's own "by layer" or "by block" weight has nothing above it to inherit from, so
        // both resolve to the default.
        look.lineWeight = resolvedWeight(record->lineWeight(), kDefaultLineWeight, kDefaultLineWeight);
        look.off = record->isOff();
        look.dashes = dashesOf(record->linetype());
        // With a page list, the list alone decides: a frozen layer that is listed shows, and a
        // thawed one that is not listed stays hidden.
        look.frozen = m_pageLayers ? !m_pageLayers->contains(layer.toCaseFolded()) : record->isFrozen();
    } else {
        // An entity on a layer the table lacks draws as on a default layer.
        look.frozen = m_pageLayers && !m_pageLayers->contains(layer.toCaseFolded());
    }
    return *m_looks.insert(layer, look);
}

QString DrawingStyle::effectiveLayer(const OdDbEntity& entity, const Through& through) const
{
    // This is the same choice inkIfShown makes before it looks up the layer.
    return !through.layer.isEmpty() && isLayerZero(entity.layer()) ? through.layer : entity.layer();
}

std::optional<Ink> DrawingStyle::inkIfShown(const OdDbEntity& entity, const Through& through, bool placesBlock)
{
    if (!entity.isVisible())
        return std::nullopt;
    const Look& layer = !through.layer.isEmpty() && isLayerZero(entity.layer()) ? look(through.layer)
                                                                               : look(entity.layer());
    // An off layer still lets a reference on it through, so the block's entities on other layers
    // show; a frozen one hides it and so everything beneath it.
    if (layer.frozen || (layer.off && !placesBlock))
        return std::nullopt;
    Ink ink;
    // Precedence: true colour, then "by block", then "by layer", then the index itself. Whites
    // from a true colour or an index are darkened, while "by block" and layer colours arrive
    // darkened already.
    if (entity.trueColor() >= 0)
        ink.rgb = DarkOnWhite(uint32_t(entity.trueColor()));
    else if (entity.colorIndex() == OdDbEntity::kColorByBlock)
        ink.rgb = through.byBlockColor;
    else if (entity.colorIndex() == OdDbEntity::kColorByLayer)
        ink.rgb = layer.rgb;
    else
        ink.rgb = DarkOnWhite(AciToRgb(std::abs(entity.colorIndex())));
    // An entity's "by layer" weight takes the layer's and "by block" the reference's, so a nested
    // reference passes on what it resolved.
    ink.lineWeight = resolvedWeight(entity.lineWeight(), layer.lineWeight, through.byBlockWeight);
    const QString linetype = entity.linetype();
    // An empty line type name counts as "by layer".
    if (linetype.isEmpty() || namesLinetype(linetype, QLatin1String("ByLayer")))
        ink.dashes = layer.dashes;
    else if (namesLinetype(linetype, QLatin1String("ByBlock")))
        ink.dashes = through.byBlockDashes;
    else
        ink.dashes = dashesOf(linetype);
    if (ink.dashes)
        ink.dashArray = DashArray(*ink.dashes, m_linetypeScale * entity.linetypeScale() * through.transform.lengthScale());
    return ink;
}

}  // namespace render
