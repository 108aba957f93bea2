// CCRegraCompOverlay: components on the same layer whose rectangles overlap.
//
// Each placed component is compared with every one placed before it; a pair is
// reported by the later one, once for each earlier component it overlaps. Two
// rectangles overlap when a corner of one lies within the other (bounds included),
// so rectangles that merely cross are not reported. Candidates come from a grid
// per layer instead of the whole list; the findings are the same, in the same order.
#include "src/audit/FindingSubject.h"
#include "src/audit/RuleDrawing.h"
#include "src/audit/Rules.h"
#include "src/audit/RunContext.h"
#include "src/model/DrawingAccess.h"
#include "src/model/DrawingNames.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <exception>
#include <unordered_map>
#include <vector>

namespace {

// Small, so that a hundred thousand of them stay cheap to gather and compare; the
// reference is opened again only to name it in a finding.
struct PlacedComponent {
    vx::EntityBox box;
    int layer;   // in the rule's list of layers
    OdDbObjectId id;
};

bool within(double value, double low, double high)
{
    return value >= low && value <= high;
}

// A corner of a lies within b.
bool cornerWithin(const vx::EntityBox& a, const vx::EntityBox& b)
{
    return (within(a.minX, b.minX, b.maxX) || within(a.maxX, b.minX, b.maxX))
        && (within(a.minY, b.minY, b.maxY) || within(a.maxY, b.minY, b.maxY));
}

bool overlap(const vx::EntityBox& earlier, const vx::EntityBox& later)
{
    return cornerWithin(earlier, later) || cornerWithin(later, earlier);
}

// Components of one layer filed by the grid cells their rectangles cover; a
// rectangle covering too many cells is kept apart and compared with everything.
class LayerGrid {
public:
    LayerGrid(double cellSize, size_t components) : m_cellSize(cellSize)
    {
        // Most components are filed in one to four cells.
        m_filed.reserve(4 * components);
        m_lastFiled.reserve(components);
    }

    template <class Visit>
    void forEachCandidate(const vx::EntityBox& box, Visit visit) const
    {
        for (int index : m_large)
            visit(index);
        const CellRange range = cells(box);
        if (range.count() > kMaxCells) {
            for (const Filed& filed : m_filed)
                visit(filed.index);
            return;
        }
        for (int64_t x = range.x0; x <= range.x1; ++x) {
            for (int64_t y = range.y0; y <= range.y1; ++y) {
                auto found = m_lastFiled.find(key(x, y));
                if (found == m_lastFiled.end())
                    continue;
                for (int filed = found->second; filed >= 0; filed = m_filed[static_cast<size_t>(filed)].previous)
                    visit(m_filed[static_cast<size_t>(filed)].index);
            }
        }
    }

    void insert(int index, const vx::EntityBox& box)
    {
        const CellRange range = cells(box);
        if (range.count() > kMaxCells) {
            m_large.push_back(index);
            return;
        }
        for (int64_t x = range.x0; x <= range.x1; ++x) {
            for (int64_t y = range.y0; y <= range.y1; ++y) {
                int& last = m_lastFiled.try_emplace(key(x, y), -1).first->second;
                m_filed.push_back({index, last});
                last = static_cast<int>(m_filed.size() - 1);
            }
        }
    }

private:
    static constexpr int64_t kMaxCells = 64;
    struct CellRange {
        int64_t x0, x1, y0, y1;
        int64_t count() const { return (x1 - x0 + 1) * (y1 - y0 + 1); }
    };
    int64_t cell(double coordinate) const
    {
        const double scaled = std::floor(coordinate / m_cellSize);
        return static_cast<int64_t>(std::clamp(scaled, -1e9, 1e9));
    }
    CellRange cells(const vx::EntityBox& box) const
    {
        return {cell(box.minX), cell(box.maxX), cell(box.minY), cell(box.maxY)};
    }
    static uint64_t key(int64_t x, int64_t y) { return (static_cast<uint64_t>(x) << 32) ^ static_cast<uint32_t>(y); }

    // A component filed in one cell, linked to the one filed there before it.
    struct Filed {
        int index;
        int previous;
    };

    double m_cellSize;
    std::vector<Filed> m_filed;
    std::unordered_map<uint64_t, int> m_lastFiled;   // per cell, in m_filed
    std::vector<int> m_large;
};

// A cell twice as large as a typical component, so that most components are filed
// in one to four cells.
double typicalCellSize(const std::vector<PlacedComponent>& placed)
{
    double total = 0;
    for (const PlacedComponent& component : placed)
        total += std::max(component.box.maxX - component.box.minX, component.box.maxY - component.box.minY);
    const double mean = placed.empty() ? 0 : total / static_cast<double>(placed.size());
    return std::isfinite(mean) && mean > 0 ? 2 * mean : 1.0;
}

}  // namespace

void CCRegraCompOverlay::Check()
{
    OdDbDatabase* database = RuleDatabase();
    if (!database)
        return;

    // The walk gathers the components first; a failure part-way still reports
    // what was gathered before it, as the one-by-one comparison would have.
    // The walk meets each reference once (a reference belongs to one definition),
    // so no reference is ever handled twice.
    std::vector<PlacedComponent> placed;
    placed.reserve(context().drawing().modelSpaceBlockReferenceCount(*database));
    QHash<QString, int> layerIndex;
    vx::DefinitionBoxes definitionBoxes;
    std::exception_ptr failure;
    try {
        ForEachModelSpaceReference(
            *database, [](const QString&) { return true; },
            [&](const OdDbBlockReferencePtr& reference) {
                if (!reference->hasXData(vx::app::kVx))
                    return;
                // A component that draws nothing has no rectangle to overlap with.
                const std::optional<vx::EntityBox> box = vx::EntityExtents(*reference, false, &definitionBoxes);
                if (!box)
                    return;
                auto layer = layerIndex.constFind(reference->layer());
                if (layer == layerIndex.constEnd())
                    layer = layerIndex.insert(reference->layer(), layerIndex.size());
                placed.push_back({*box, *layer, reference->objectId()});
            });
    } catch (...) {
        failure = std::current_exception();
    }

    // Each layer's grid made at once for all its components.
    std::vector<size_t> componentsOfLayer(static_cast<size_t>(layerIndex.size()));
    for (const PlacedComponent& component : placed)
        ++componentsOfLayer[static_cast<size_t>(component.layer)];
    const double cellSize = typicalCellSize(placed);
    std::vector<LayerGrid> grids;
    grids.reserve(componentsOfLayer.size());
    for (const size_t components : componentsOfLayer)
        grids.emplace_back(cellSize, components);

    std::vector<int> seenAt(placed.size(), -1);
    std::vector<int> overlapping;
    for (int index = 0; index < static_cast<int>(placed.size()); ++index) {
        const PlacedComponent& component = placed[static_cast<size_t>(index)];
        LayerGrid& layerGrid = grids[static_cast<size_t>(component.layer)];
        overlapping.clear();
        layerGrid.forEachCandidate(component.box, [&](int earlier) {
            if (seenAt[static_cast<size_t>(earlier)] == index)
                return;
            seenAt[static_cast<size_t>(earlier)] = index;
            if (overlap(placed[static_cast<size_t>(earlier)].box, component.box))
                overlapping.push_back(earlier);
        });
        layerGrid.insert(index, component.box);
        if (overlapping.empty())
            continue;
        // One finding per earlier component, in drawing order, about the pair.
        std::sort(overlapping.begin(), overlapping.end());
        const OdDbBlockReferencePtr reference = component.id.openObjectAs<OdDbBlockReference>();
        const QString subject = FindingSubject(*reference, context());
        for (const int earlier : overlapping) {
            FindingTarget target = TargetAt(*reference);
            Report(definition().message, subject, Severity(), target.also(placed[static_cast<size_t>(earlier)].id));
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}
