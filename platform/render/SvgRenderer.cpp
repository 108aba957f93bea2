#include "platform/render/SvgRenderer.h"

#include "platform/oda/OdDbBlockReference.h"
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbEntity.h"
#include "platform/render/EntityPainters.h"

#include <cmath>
#include <unordered_map>

namespace render {

namespace {

// A drawing whose blocks nest many references at every level would place more
// entities than a picture can hold (two references per level, thirty levels: a
// thousand million); past this many, references are left out and counted.
constexpr size_t kMaxDrawnEntities = 2'000'000;

// Draws entities and the blocks their references place, without recursion: what a
// painter asks to draw is stacked and drawn before the next entity of its block.
class Walk final : public Scene {
public:
    Walk(const OdDbDatabase& database, const RenderOptions& options) : m_style(database, options.layers) {}

    void run(OdDbObjectId space)
    {
        m_stack.push_back(blockFrame(blockOf(space), Through{}));
        ++m_stack.back().block->open;
        while (!m_stack.empty()) {
            Frame& top = m_stack.back();
            if (top.next == top.count) {
                if (top.block)
                    --top.block->open;
                else
                    m_spareLists.push_back(std::move(top.owned));
                m_stack.pop_back();
                continue;
            }
            // Painting adds frames to m_scheduled only, so top stays where it is meanwhile.
            paint(top.entities[top.next++], top.through);
            for (auto frame = m_scheduled.rbegin(); frame != m_scheduled.rend(); ++frame) {
                m_stack.push_back(std::move(*frame));
                if (m_stack.back().block)
                    ++m_stack.back().block->open;
            }
            m_scheduled.clear();
        }
    }

    SvgCanvas& canvas() override { return m_canvas; }
    const SvgCanvas& canvas() const { return m_canvas; }
    DrawingStyle& style() override { return m_style; }

    void drawBlock(OdDbObjectId block, const Through& through, const OdDbEntity* reference) override
    {
        BlockEntities& entities = blockOf(block);
        // A block being drawn already, further out, would start over without end.
        if (entities.open > 0) {
            notDrawn((reference ? reference->dxfName() : QStringLiteral("block"))
                     + QStringLiteral(" (of a block that contains itself)"));
            return;
        }
        if (m_drawn >= kMaxDrawnEntities) {
            notDrawn(QStringLiteral("block contents past %1 entities").arg(kMaxDrawnEntities));
            return;
        }
        m_scheduled.push_back(blockFrame(entities, through));
    }

    void drawAttributes(const OdDbBlockReference& reference, const Through& through) override
    {
        // The list goes into storage a finished frame left, rather than new storage per reference.
        OdDbObjectIdArray attributes;
        if (!m_spareLists.empty()) {
            attributes = std::move(m_spareLists.back());
            m_spareLists.pop_back();
            attributes.clear();
        }
        reference.forEachAttributeId([&attributes](OdDbObjectId id) { attributes.push_back(id); });
        if (attributes.empty()) {
            m_spareLists.push_back(std::move(attributes));
            return;
        }
        Frame frame;
        frame.entities = attributes.data();
        frame.count = attributes.size();
        frame.owned = std::move(attributes);   // the list's storage moves with it
        frame.through = through;
        m_scheduled.push_back(std::move(frame));
    }

    void notDrawn(const QString& what) override { ++m_notDrawn[what]; }

    std::map<QString, int>& notDrawnCounts() { return m_notDrawn; }

private:
    struct BlockEntities {
        OdDbObjectIdArray ids;
        int open = 0;   // how many frames on the stack draw this block
    };

    // The entities still to draw of a block or of a reference's attributes (the list owned).
    struct Frame {
        const OdDbObjectId* entities = nullptr;
        size_t count = 0;
        size_t next = 0;
        OdDbObjectIdArray owned;
        Through through;
        BlockEntities* block = nullptr;   // none for attributes
    };

    BlockEntities& blockOf(OdDbObjectId block)
    {
        auto [found, added] = m_blocks.try_emplace(block);
        if (added) {
            if (const auto record = block.tryOpenObjectAs<OdDbBlockTableRecord>())
                found->second.ids = record->entityIds();
        }
        return found->second;
    }

    static Frame blockFrame(BlockEntities& block, const Through& through)
    {
        Frame frame;
        frame.entities = block.ids.data();
        frame.count = block.ids.size();
        frame.through = through;
        frame.block = &block;
        return frame;
    }

    void paint(OdDbObjectId id, const Through& through)
    {
        const auto entity = id.tryOpenObjectAs<OdDbEntity>();
        if (!entity)
            return;
        ++m_drawn;
        const QString type = entity->dxfName();
        const PainterRow row = painterFor(type);
        if (!row.paint) {
            notDrawn(type);
            return;
        }
        if (const std::optional<Ink> ink = m_style.inkIfShown(*entity, through, row.drawsBlock))
            row.paint(*entity, *ink, through, *this);
    }

    // A drawing has a handful of types: a short list of those met is quicker to search
    // than the table of all.
    PainterRow painterFor(const QString& type)
    {
        for (const auto& [known, row] : m_rows)
            if (known == type)
                return row;
        return m_rows.emplace_back(type, PainterFor(type)).second;
    }

    DrawingStyle m_style;
    SvgCanvas m_canvas;
    std::unordered_map<OdDbObjectId, BlockEntities> m_blocks;   // nodes stay put: frames point at them
    std::vector<Frame> m_stack, m_scheduled;
    std::vector<OdDbObjectIdArray> m_spareLists;   // of attribute frames that are done
    std::map<QString, int> m_notDrawn;
    size_t m_drawn = 0;
    std::vector<std::pair<QString, PainterRow>> m_rows;
};

}  // namespace

Picture RenderDrawing(const OdDbDatabase& database, const RenderOptions& options)
{
    Walk walk(database, options);
    walk.run(database.getModelSpaceId());

    Picture picture;
    picture.id = options.id;
    picture.notDrawn = std::move(walk.notDrawnCounts());
    SvgCanvas& canvas = walk.canvas();
    if (canvas.box().valid()) {
        const Box& box = canvas.box();
        const double margin = std::max({box.maxX - box.minX, box.maxY - box.minY, 1e-6}) * 0.02;
        picture.minX = box.minX - margin;
        picture.minY = box.minY - margin;
        picture.maxX = box.maxX + margin;
        picture.maxY = box.maxY + margin;
    }
    const double width = picture.maxX - picture.minX, height = picture.maxY - picture.minY;
    const int pixels = std::max(16, options.pixelSize);
    picture.unitsPerPixel = std::max(width, height) / pixels;
    picture.width = std::max(1, int(std::lround(width / picture.unitsPerPixel)));
    picture.height = std::max(1, int(std::lround(height / picture.unitsPerPixel)));
    picture.elementPieces = canvas.takeContent();
    picture.styles = canvas.styleSheet(options.id, picture.unitsPerPixel);
    return picture;
}

std::string Picture::elements() const
{
    std::string all;
    for (const SvgPiece& piece : elementPieces)
        all += piece.text();
    return all;
}

std::string Picture::document(std::string_view overlay) const
{
    size_t size = overlay.size() + styles.size() + 4096;
    for (const SvgPiece& piece : elementPieces)
        size += piece.size;
    std::string svg;
    svg.reserve(size);
    writeDocument([&svg](std::string_view piece) { svg += piece; }, overlay);
    return svg;
}

void Picture::writeDocument(const std::function<void(std::string_view)>& write, std::string_view overlay) const
{
    std::string svg;
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" id=\"";
    AppendXmlText(svg, id);
    svg += "\" width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" viewBox=\"";
    for (const double value : {minX, -maxY, maxX - minX, maxY - minY}) {
        AppendNumber(svg, value);
        svg += ' ';
    }
    svg.back() = '"';
    svg += ">\n";
    if (!notDrawn.empty()) {
        std::string list;
        for (const auto& [what, count] : notDrawn) {
            list += list.empty() ? " " : ", ";
            list += std::to_string(count) + " ";
            AppendXmlText(list, what);
        }
        // "--" may not appear inside a comment.
        for (size_t at = list.find("--"); at != std::string::npos; at = list.find("--", at))
            list.replace(at, 2, "- -");
        svg += "<!-- not drawn:" + list + " -->\n";
    }
    svg += "<style>" + styles + "</style>\n<rect x=\"";
    AppendNumber(svg, minX);
    svg += "\" y=\"";
    AppendNumber(svg, -maxY);
    svg += "\" width=\"";
    AppendNumber(svg, maxX - minX);
    svg += "\" height=\"";
    AppendNumber(svg, maxY - minY);
    svg += "\" fill=\"#ffffff\"/>\n<g transform=\"scale(1 -1)\" fill=\"none\" stroke-linecap=\"round\" "
           "stroke-linejoin=\"round\">\n";
    write(svg);
    for (const SvgPiece& piece : elementPieces)
        write(piece.text());
    write(overlay);
    write("</g>\n</svg>\n");
}

}  // namespace render
