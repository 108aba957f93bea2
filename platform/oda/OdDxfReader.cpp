// Reads ASCII DXF (R12 to 2018) into a database. Stages: tags with line numbers
// (tokenizer) -> sections -> one object's tags -> the object's class reads its fields;
// what no class interprets is kept as raw tags and written back.
#include "platform/oda/OdDbBlockReference.h"
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbDictionary.h"
#include "platform/oda/OdDbRawEntity.h"
#include "platform/oda/OdDbRawObject.h"
#include "platform/oda/OdDrawingStructure.h"
#include "platform/oda/OdDxfClasses.h"
#include "platform/oda/OdDwgFile.h"
#include "platform/oda/OdDxfCodePage.h"
#include "platform/oda/OdDxfTokenizer.h"
#include "odinternal/OdDbInternals.h"
#include "odinternal/OdMemoryAdvice.h"
#include <QFile>
#include <QFileInfo>
#include <QTextCodec>
#include <cassert>
#include <cstring>
#include <optional>
#include <vector>

namespace {

using Tags = std::vector<OdDxfTag>;

bool is(const OdDxfTag& tag, int code, std::string_view value) { return tag.code == code && tag.value == value; }

QString latin(std::string_view v) { return QString::fromUtf8(v.data(), qsizetype(v.size())); }

// Objects being read live in the database's arena (OdDbInternals::constructObject):
// one that fails to read is destroyed there; one that is added belongs to the database.
struct DestroyInPlace {
    template <class T> void operator()(T* object) const { object->~T(); }
};
template <class T> using Made = std::unique_ptr<T, DestroyInPlace>;

template <class T, class... Args> Made<T> make(OdDbDatabase& db, Args&&... args)
{
    return Made<T>(OdDbInternals::constructObject<T>(db, std::forward<Args>(args)...));
}

// An object of the class the registry gives the type, or one keeping its tags as read
// (raw) when it gives none.
template <class Raw> Made<OdDbObject> newObject(OdDbDatabase& db, OdDxfSection section, std::string_view type, bool& raw)
{
    const OdDxfClass* known = odDxfClass(section, type);
    raw = !known || !known->construct;
    if (raw)
        return make<Raw>(db, latin(type));
    return Made<OdDbObject>(known->construct(db));
}

// The text a reader has finished with, lent to the database for the objects made from
// it when the reader holds the only copy: the pages of a large file then serve the
// objects, instead of the objects taking fresh memory beside the whole file.
class ConsumedText {
public:
    // arena: the arena to lend to; null when the text is not the reader's to lend
    ConsumedText(std::string_view text, OdDbObjectArena* arena) : m_arena(arena), m_lentUpTo(text.data()), m_end(text.data() + text.size()) {}
    // Nothing before at will be read again.
    void consumedUpTo(const char* at)
    {
        if (!m_arena || size_t(at - m_lentUpTo) < kStep)
            return;
        lend(at);
    }
    // The whole text is read: what no object took goes back to the system.
    void finished()
    {
        if (!m_arena)
            return;
        lend(m_end);
        m_arena->releaseUnusedLent();
    }

private:
    static constexpr size_t kStep = 256 * 1024;
    void lend(const char* upTo)
    {
        assert(upTo >= m_lentUpTo && upTo <= m_end);
        // nothing lent is read again, and nobody else reads the text
        m_arena->lend(const_cast<char*>(m_lentUpTo), size_t(upTo - m_lentUpTo));
        m_lentUpTo = upTo;
    }
    OdDbObjectArena* m_arena;
    const char* m_lentUpTo;
    const char* m_end;
};

class DxfReader {
public:
    DxfReader(OdDbDatabase& db, std::string_view text, bool ascii, const QString& name, bool lend)
        : m_db(db), m_in(db, name), m_tokens(text, m_in), m_consumed(text, lend ? &OdDbInternals::arena(db) : nullptr)
    {
        m_in.setAsciiOnly(ascii);
    }

    void read()
    {
        OdDxfTag tag;
        bool sawEof = false;
        while (m_tokens.next(tag)) {
            if (tag.code == 999)
                continue;
            if (is(tag, 0, "EOF")) {
                sawEof = true;
                break;
            }
            if (!is(tag, 0, "SECTION"))
                m_in.fail(tag, QStringLiteral("expected a SECTION, found group code %1 \"%2\"").arg(tag.code).arg(odDxfQuoted(tag.value)));
            OdDxfTag name;
            if (!m_tokens.next(name) || name.code != 2)
                m_in.fail(tag.line + 2, QStringLiteral("SECTION without a name"));
            if (name.value == "HEADER") readHeader();
            else if (name.value == "CLASSES") readRawSection(OdDbInternals::classes(m_db), false);
            else if (name.value == "TABLES") readTables();
            else if (name.value == "BLOCKS") readBlocks();
            else if (name.value == "ENTITIES") readEntities();
            else if (name.value == "OBJECTS") readObjects();
            else {
                OdDbInternals::trailingSections(m_db).append(0, "SECTION");
                OdDbInternals::trailingSections(m_db).append(2, name.value);
                readRawSection(OdDbInternals::trailingSections(m_db), true);
            }
        }
        if (!sawEof && !m_sawSection)
            m_in.fail(m_tokens.line(), QStringLiteral("no DXF section found"));
        m_consumed.finished();
        finish();
    }

private:
    // Reads up to ENDSEC; a file that ends first is truncated.
    bool nextInSection(OdDxfTag& tag)
    {
        if (!m_tokens.next(tag))
            m_in.fail(m_tokens.line(), QStringLiteral("missing ENDSEC (file truncated)"));
        if (is(tag, 0, "EOF"))
            m_in.fail(tag, QStringLiteral("missing ENDSEC before EOF"));
        return !is(tag, 0, "ENDSEC");
    }

    void readRawSection(OdDbRawTags& keep, bool withEnd)
    {
        m_sawSection = true;
        OdDxfTag tag;
        while (nextInSection(tag))
            keep.append(tag.code, tag.value);
        if (withEnd)
            keep.append(0, "ENDSEC");
    }

    void readHeader()
    {
        m_sawSection = true;
        OdDxfTag tag;
        auto& header = m_db.header();
        while (nextInSection(tag)) {
            if (tag.code == 9) {
                header.push_back({m_in.text(tag), {}});
                continue;
            }
            if (header.empty())
                m_in.fail(tag, QStringLiteral("header value without a variable name"));
            header.back().values.append(tag.code, tag.value);
            if (header.back().name == QLatin1String("$ACADVER") && tag.code == 1)
                OdDbInternals::setVersion(m_db, m_in.text(tag).trimmed());
            else if (header.back().name == QLatin1String("$HANDSEED") && tag.code == 5)
                if (OdDbStub* handseed = m_in.reference(tag))
                    m_db.setHandseed(handseed->handle);   // objects made while reading take handles above it
        }
    }

    // The tags of one object: from its "0 TYPE" up to the next group code 0.
    void collect(Tags& tags)
    {
        tags.clear();
        m_tokens.appendObjectTags(tags);
        OdDxfTag tag;
        if (!m_tokens.peek(tag))
            m_in.fail(m_tokens.line(), QStringLiteral("missing ENDSEC (file truncated)"));
    }

    // Keeps a tag no class reads. A number that is not one fails here, with its line,
    // as it would in a class that reads it (and will, when the drawing is read again).
    void keep(OdDbRawTags& tags, const OdDxfTag& tag)
    {
        switch (odDxfValueKind(tag.code)) {
        case OdDxfValueKind::kPoint:
        case OdDxfValueKind::kReal: m_in.real(tag); break;
        case OdDxfValueKind::kInteger: m_in.integer(tag); break;
        default: break;
        }
        tags.append(tag.code, tag.value);
    }

    struct Common {
        OdDbHandle handle;
        OdDbStub* owner = nullptr;
    };

    // Hands the tags to the object: handle, application groups, owner, common entity
    // part (entity is the object itself, or null for other objects), class fields, XData.
    Common parse(OdDbObject* object, OdDbEntity* entity, const Tags& tags, bool keepMarkers)
    {
        Common common;
        bool seenMarker = false, inEntityPart = false;
        m_in.setSubclass({});
        for (size_t i = 0; i < tags.size(); ++i) {
            const OdDxfTag& tag = tags[i];
            if ((tag.code == 5 || tag.code == 105) && common.handle.isNull() && !seenMarker) {
                if (OdDbStub* stub = m_in.reference(tag))
                    common.handle = stub->handle;
                continue;
            }
            if (tag.code == 102 && !seenMarker && !tag.value.empty() && tag.value.front() == '{') {
                const bool xdictionary = tag.value == "{ACAD_XDICTIONARY";
                if (!xdictionary)
                    object->appDataTags().append(tag.code, tag.value);
                for (++i; i < tags.size() && !(tags[i].code == 102 && tags[i].value == "}"); ++i) {
                    if (xdictionary && tags[i].code == 360)
                        OdDbInternals::setExtensionDictionary(*object, m_in.reference(tags[i]));
                    else if (!xdictionary)
                        keep(object->appDataTags(), tags[i]);
                }
                if (!xdictionary)
                    object->appDataTags().append(102, "}");
                continue;
            }
            if (tag.code == 330 && !seenMarker && !common.owner) {
                common.owner = m_in.reference(tag);
                continue;
            }
            if (tag.code == 100) {
                seenMarker = true;
                inEntityPart = entity && tag.value == "AcDbEntity";
                m_in.setSubclass(tag.value);
                if (keepMarkers && !inEntityPart)
                    object->extraTags().append(tag.code, tag.value);
                continue;
            }
            if (tag.code == 1001) {
                // kept for the life of the drawing (in its memory): sized once, the y and
                // z of points joining their x
                size_t items = 0;
                for (size_t k = i; k < tags.size(); ++k)
                    items += !((tags[k].code >= 1020 && tags[k].code <= 1023) || (tags[k].code >= 1030 && tags[k].code <= 1033));
                auto& xdata = OdDbInternals::xData(*object);
                xdata.reserve(items);
                for (; i < tags.size(); ++i)
                    m_in.appendTyped(xdata, tags[i]);
                break;
            }
            if (entity && (inEntityPart || !seenMarker)) {
                if (entity->dxfInCommonTag(tag, m_in))
                    continue;
                if (inEntityPart) {
                    keep(entity->commonExtraTags(), tag);
                    continue;
                }
            }
            if (object->dxfInTag(tag, m_in))
                continue;
            // some writers put the common properties after the entity's own subclass
            if (entity && entity->dxfInCommonTag(tag, m_in))
                continue;
            keep(object->extraTags(), tag);
        }
        return common;
    }

    // Adds a read object under its handle (a fresh one when missing or taken twice);
    // the database owns it from then on.
    template <class T> OdDbObjectId add(Made<T> object, OdDbHandle handle, OdDbStub* owner)
    {
        if (!handle.isNull()) {
            OdDbStub* stub = m_db.stubFor(handle);
            if (stub->object)
                handle = OdDbHandle();
        }
        const OdDbObjectId id = m_db.addObject(object.get(), OdDbObjectId(owner), handle);
        object.release();
        return id;
    }

    void readTables()
    {
        m_sawSection = true;
        OdDxfTag tag;
        OdDbSymbolTable* table = nullptr;
        while (nextInSection(tag)) {
            if (tag.code != 0)
                m_in.fail(tag, QStringLiteral("unexpected group code %1 in TABLES").arg(tag.code));
            if (tag.value == "TABLE") {
                collect(m_tags);
                // held until added: a bad value in its tags must not leak it
                Made<OdDbSymbolTable> head = make<OdDbSymbolTable>(m_db);
                for (const auto& t : m_tags)
                    if (t.code == 2) {
                        head->setTableName(m_in.text(t));
                        break;
                    }
                Tags rest;
                bool named = false;
                for (const auto& t : m_tags) {
                    if (t.code == 2 && !named)
                        named = true;
                    else
                        rest.push_back(t);
                }
                const Common common = parse(head.get(), nullptr, rest, true);
                const OdDbObjectId existing = m_db.getTableId(head->tableName());
                if (existing.isValid()) {
                    // a table listed twice: its records join the first
                    table = static_cast<OdDbSymbolTable*>(existing.stub()->object);
                } else {
                    // the AcDbSymbolTable marker is written by the table itself
                    OdDbRawTags kept;
                    bool skipped = false;
                    head->extraTags().forEach([&](int code, std::string_view value) {
                        if (!skipped && code == 100 && value == "AcDbSymbolTable") {
                            skipped = true;
                            return;
                        }
                        kept.append(code, value);
                    });
                    head->extraTags() = kept;
                    table = head.get();
                    const OdDbObjectId id = add(std::move(head), common.handle, nullptr);
                    OdDbInternals::tables(m_db).push_back(id);
                    OdDbInternals::setTableIds(m_db);
                }
            } else if (tag.value == "ENDTAB") {
                collect(m_tags);
                table = nullptr;
            } else {
                if (!table)
                    m_in.fail(tag, QStringLiteral("table record %1 outside a table").arg(odDxfQuoted(tag.value)));
                // the tables' users rely on each holding records of its own class; table
                // names ignore case, so the record's class follows its upper-case type
                if (table->tableName().compare(latin(tag.value), Qt::CaseInsensitive) != 0)
                    m_in.fail(tag, QStringLiteral("table record %1 in the %2 table").arg(odDxfQuoted(tag.value), table->tableName()));
                const QByteArray type = QByteArray(tag.value.data(), qsizetype(tag.value.size())).toUpper();
                collect(m_tags);
                bool raw = false;
                Made<OdDbSymbolTableRecord> record(static_cast<OdDbSymbolTableRecord*>(
                    newObject<OdDbRawSymbolTableRecord>(m_db, OdDxfSection::kTableRecords, std::string_view(type.constData(), size_t(type.size())), raw).release()));
                const Common common = parse(record.get(), nullptr, m_tags, false);
                const OdDbObjectId id = add(std::move(record), common.handle, table->objectId().stub());
                OdDbInternals::appendRecord(*table, id);
            }
        }
    }

    OdDbBlockTableRecord* blockByName(const QString& name)
    {
        OdDbSymbolTable* blocks = odEnsureTable(m_db, QStringLiteral("BLOCK_RECORD"));
        const OdDbObjectId id = blocks->getAt(name);
        // a damaged file can put other records in the block table
        return id.isValid() ? dynamic_cast<OdDbBlockTableRecord*>(id.stub()->object) : nullptr;
    }

    // Looked up once: every entity of the ENTITIES section asks for its space.
    OdDbBlockTableRecord* space(bool paper)
    {
        OdDbBlockTableRecord*& cached = m_spaces[paper ? 1 : 0];
        if (cached)
            return cached;
        const QString name = paper ? OdDbBlockTableRecord::paperSpaceName() : OdDbBlockTableRecord::modelSpaceName();
        cached = blockByName(name);
        if (!cached)
            cached = odAddBlock(m_db, name);
        return cached;
    }

    void readBlocks()
    {
        m_sawSection = true;
        OdDxfTag tag;
        while (nextInSection(tag)) {
            // An ENDBLK that no BLOCK opened closes nothing: passed over with its
            // fields, as other readers do (some DWG converters write them).
            if (is(tag, 0, "ENDBLK")) {
                collect(m_tags);
                continue;
            }
            if (!is(tag, 0, "BLOCK"))
                m_in.fail(tag, QStringLiteral("expected BLOCK, found group code %1 \"%2\"").arg(tag.code).arg(odDxfQuoted(tag.value)));
            collect(m_tags);
            OdDbBlockTableRecord* block = readBlockBegin();
            readEntityList(block, "ENDBLK");
            collect(m_tags);
            auto& begin = block->blockBegin();
            for (const auto& t : m_tags) {
                if (t.code == 5) {
                    if (OdDbStub* stub = m_in.reference(t))
                        begin.endHandle = stub->handle;
                } else if (t.code == 8) {
                    begin.endLayer = m_in.name(t);
                } else if (t.code != 330 && t.code != 100) {
                    begin.endExtra.append(t.code, t.value);
                }
            }
        }
    }

    OdDbBlockTableRecord* readBlockBegin()
    {
        QString name;
        OdDbStub* owner = nullptr;
        for (const auto& t : m_tags) {
            if (t.code == 2 && name.isEmpty())
                name = m_in.text(t);
            else if (t.code == 330 && !owner)
                owner = m_in.reference(t);
        }
        if (name.compare(QLatin1String("$MODEL_SPACE"), Qt::CaseInsensitive) == 0)
            name = OdDbBlockTableRecord::modelSpaceName();
        else if (name.compare(QLatin1String("$PAPER_SPACE"), Qt::CaseInsensitive) == 0)
            name = OdDbBlockTableRecord::paperSpaceName();
        OdDbBlockTableRecord* block = owner && owner->object ? dynamic_cast<OdDbBlockTableRecord*>(owner->object) : nullptr;
        if (!block)
            block = blockByName(name);
        if (!block)
            block = odAddBlock(m_db, name);
        auto& begin = block->blockBegin();
        bool seenMarker = false;
        for (size_t i = 0; i < m_tags.size(); ++i) {
            const OdDxfTag& t = m_tags[i];
            switch (t.code) {
            case 5:
                if (OdDbStub* stub = m_in.reference(t))
                    begin.beginHandle = stub->handle;
                continue;
            case 330: case 2: case 3: continue;
            case 100: seenMarker = true; continue;
            case 8: begin.layer = m_in.name(t); continue;
            case 67: begin.paperSpaceFlag = m_in.integer(t) != 0; continue;
            case 70: block->setBlockFlags(int(m_in.integer(t))); continue;
            case 1: block->setXrefPath(m_in.text(t)); continue;
            case 4: OdDbInternals::setDescription(*block, m_in.text(t)); continue;
            case 10: case 20: case 30: {
                OdGePoint3d origin = block->origin();
                (t.code == 10 ? origin.x : t.code == 20 ? origin.y : origin.z) = m_in.real(t);
                OdDbInternals::setOrigin(*block, origin);
                continue;
            }
            case 1001:
                for (; i < m_tags.size(); ++i)
                    m_in.appendTyped(begin.beginXData, m_tags[i]);
                continue;
            }
            if (t.code != 102 || seenMarker)
                begin.beginExtra.append(t.code, t.value);
        }
        return block;
    }

    void readEntities()
    {
        m_sawSection = true;
        // An entity takes well over 128 bytes of DXF. Room reserved for that many keeps
        // the list that grows with every entity from moving to larger memory again and
        // again; what is never filled is never backed.
        OdDbInternals::reserveEntities(*space(false), m_tokens.bytesLeft() / 128);
        readEntityList(nullptr, nullptr);
    }

    // Entities up to the end of the section or up to endType ("ENDBLK"), which is left
    // for the caller. A null block places entities by their paper-space flag.
    void readEntityList(OdDbBlockTableRecord* block, const char* endType)
    {
        OdDxfTag tag;
        OdDbEntity* parent = nullptr;   // INSERT or POLYLINE whose ATTRIB/VERTEX follow
        OdDbBlockReference* parentReference = nullptr;   // the parent when an INSERT
        while (true) {
            if (!m_tokens.peek(tag))
                m_in.fail(m_tokens.line(), QStringLiteral("missing ENDSEC (file truncated)"));
            if (tag.code != 0)
                m_in.fail(tag, QStringLiteral("expected an entity, found group code %1").arg(tag.code));
            if (endType && tag.value == endType) {
                m_tokens.next(tag);
                closeParent(parent, parentReference);
                return;
            }
            if (tag.value == "ENDSEC") {
                if (endType)
                    m_in.fail(tag, QStringLiteral("missing %1").arg(QLatin1String(endType)));
                m_tokens.next(tag);
                closeParent(parent, parentReference);
                return;
            }
            if (tag.value == "EOF")
                m_in.fail(tag, QStringLiteral("missing ENDSEC before EOF"));
            m_tokens.next(tag);
            m_consumed.consumedUpTo(tag.value.data());   // what is kept of earlier objects is copied
            collect(m_tags);
            if (tag.value == "SEQEND") {
                if (parent)
                    readSequenceEnd(parentReference ? &parentReference->sequenceEnd() : &static_cast<OdDbRawEntity*>(parent)->sequenceEnd());
                closeParent(parent, parentReference);
                continue;
            }
            bool raw = false;
            // every class of the entities section is an entity
            Made<OdDbEntity> read(static_cast<OdDbEntity*>(newObject<OdDbRawEntity>(m_db, OdDxfSection::kEntities, tag.value, raw).release()));
            OdDbEntity* entity = read.get();
            const Common common = parse(entity, entity, m_tags, raw);
            const bool child = (tag.value == "ATTRIB" || tag.value == "VERTEX") && parent;
            OdDbBlockTableRecord* owner = block;
            if (!child && !owner) {
                bool paper = false;
                for (const auto& t : m_tags)
                    if (t.code == 67)
                        paper = m_in.integer(t) != 0;
                owner = space(paper);
            }
            const OdDbObjectId id = add(std::move(read), common.handle, child ? parent->objectId().stub() : owner->objectId().stub());
            if (tag.value == "INSERT")
                findBlock(static_cast<OdDbBlockReference*>(entity), !block);
            if (child) {
                if (parentReference)
                    OdDbInternals::appendAttribute(*parentReference, id);
                else
                    OdDbInternals::appendSubEntity(*static_cast<OdDbRawEntity*>(parent), id);
                continue;
            }
            OdDbInternals::appendEntity(*owner, id);
            closeParent(parent, parentReference);
            if (tag.value == "POLYLINE" || (tag.value == "INSERT" && hasAttributesFollow())) {
                parent = entity;
                if (tag.value == "INSERT")
                    parentReference = static_cast<OdDbBlockReference*>(entity);
            }
        }
    }

    // Ends the attributes or vertices of the current parent; a SEQEND that the file
    // gave no handle (or none at all) gets one when the drawing is complete.
    void closeParent(OdDbEntity*& parent, OdDbBlockReference*& parentReference)
    {
        if (parent) {
            const OdDbSequenceEnd* end = OdDbInternals::closingSequenceEnd(*parent);
            if (end && end->handle.isNull())
                m_sequenceEndsToNumber.push_back(parent);
        }
        parent = nullptr;
        parentReference = nullptr;
    }

    bool hasAttributesFollow() const
    {
        for (const auto& t : m_tags)
            if (t.code == 66)
                return t.value.find('1') != std::string_view::npos;
        return false;
    }

    void readSequenceEnd(OdDbSequenceEnd* end)
    {
        for (const auto& t : m_tags) {
            if (t.code == 5) {
                if (OdDbStub* stub = m_in.reference(t))
                    if (!stub->object)
                        end->handle = stub->handle;
            } else if (t.code == 8) {
                end->layer = m_in.name(t);
            }
        }
    }

    // Block names ignore case; the first record of a name is its block. One index
    // instead of a table scan per reference.
    QHash<QString, OdDbStub*> blocksByFoldedName()
    {
        QHash<QString, OdDbStub*> blocks;
        for (const OdDbObjectId& id : odEnsureTable(m_db, QStringLiteral("BLOCK_RECORD"))->recordIds()) {
            auto* block = dynamic_cast<OdDbBlockTableRecord*>(id.stub()->object);
            const QString key = block ? block->getName().toCaseFolded() : QString();
            if (block && !blocks.contains(key))
                blocks.insert(key, id.stub());
        }
        return blocks;
    }

    // Gives a reference of the ENTITIES section (now) its block while the reference is
    // still in the processor's cache: a pass over all of them at the end would fetch
    // each from memory again. Records only ever join the table at its end, so the block
    // found now is the one the end would find. References in block definitions, and
    // those naming a block not known yet, wait for the end.
    void findBlock(OdDbBlockReference* reference, bool now)
    {
        if (now) {
            if (!m_blocksByFoldedName)
                m_blocksByFoldedName = blocksByFoldedName();
            // names read stay in the reader's name table for the whole read, equal ones
            // sharing one text: its address stands for the name
            const QString& name = OdDbInternals::blockName(*reference);
            auto known = m_blockOfName.find(name.constData());
            if (known == m_blockOfName.end())
                known = m_blockOfName.insert(name.constData(), m_blocksByFoldedName->value(name.toCaseFolded()));
            if (*known) {
                OdDbInternals::setBlock(*reference, *known);
                return;
            }
        }
        m_references.push_back(reference);
    }

    void readObjects()
    {
        m_sawSection = true;
        OdDxfTag tag;
        while (nextInSection(tag)) {
            if (tag.code != 0)
                m_in.fail(tag, QStringLiteral("expected an object, found group code %1").arg(tag.code));
            m_consumed.consumedUpTo(tag.value.data());
            collect(m_tags);
            bool raw = false;
            Made<OdDbObject> object = newObject<OdDbRawObject>(m_db, OdDxfSection::kObjects, tag.value, raw);
            const bool dictionary = tag.value == "DICTIONARY";
            const Common common = parse(object.get(), nullptr, m_tags, raw);
            const OdDbObjectId id = add(std::move(object), common.handle, common.owner);
            if (m_db.getNamedObjectsDictionaryId().isNull() && dictionary)
                OdDbInternals::setNamedObjectsDictionary(m_db, id);
        }
    }

    void finish()
    {
        OdDbInternals::numberDeferred(m_db);
        odEnsureDrawingStructure(m_db, m_sequenceEndsToNumber);
        const QHash<QString, OdDbStub*> blocks = blocksByFoldedName();
        for (OdDbBlockReference* reference : m_references)
            if (OdDbStub* block = blocks.value(OdDbInternals::blockName(*reference).toCaseFolded()))
                OdDbInternals::setBlock(*reference, block);
        m_db.referencesChanged();
    }

    OdDbDatabase& m_db;
    OdDxfIn m_in;
    OdDxfTokenizer m_tokens;
    ConsumedText m_consumed;
    Tags m_tags;
    bool m_sawSection = false;
    OdDbBlockTableRecord* m_spaces[2] = {nullptr, nullptr};   // model, paper
    std::vector<OdDbBlockReference*> m_references;   // their blocks are found at the end
    std::optional<QHash<QString, OdDbStub*>> m_blocksByFoldedName;   // as the table stood when first asked
    QHash<const QChar*, OdDbStub*> m_blockOfName;      // by a read name's shared text; null: not known then
    std::vector<OdDbObject*> m_sequenceEndsToNumber;
};

// Whether a file before 2007 is all ASCII: 32 bytes at a time, one test per block.
bool isAscii(const QByteArray& data)
{
    const char* bytes = data.constData();
    const size_t size = size_t(data.size());
    size_t i = 0;
    for (; i + 32 <= size; i += 32) {
        uint64_t words[4];
        std::memcpy(words, bytes + i, sizeof words);
        if ((words[0] | words[1] | words[2] | words[3]) & 0x8080808080808080ull)
            return false;
    }
    for (; i < size; ++i)
        if ((unsigned char)bytes[i] >= 0x80)
            return false;
    return true;
}

// The first section of the file: the header, when there is one.
QByteArray firstSection(const QByteArray& data)
{
    const qsizetype firstEnd = data.indexOf("ENDSEC");
    return QByteArray::fromRawData(data.constData(), firstEnd < 0 ? data.size() : firstEnd);
}

// The version $ACADVER names ("AC1015" -> 1015), looked for in the first section
// only; 0 when there is none.
int headerVersion(const QByteArray& data)
{
    const QByteArray head = firstSection(data);
    const qsizetype at = head.indexOf("$ACADVER");
    if (at < 0)
        return 0;
    const qsizetype ac = head.indexOf("AC", at + 8);
    return ac < 0 || ac > at + 40 ? 0 : head.mid(ac + 2, 4).toInt();
}

// The code page $DWGCODEPAGE names: the value on the second line after the name.
OdDxfCodePage headerCodePage(const QByteArray& data)
{
    const QByteArray head = firstSection(data);
    const qsizetype at = head.indexOf("$DWGCODEPAGE");
    if (at < 0)
        return {};
    const qsizetype codeLine = head.indexOf('\n', at);
    const qsizetype valueLine = codeLine < 0 ? -1 : head.indexOf('\n', codeLine + 1);
    if (valueLine < 0)
        return {};
    const qsizetype end = head.indexOf('\n', valueLine + 1);
    const QByteArray value = head.mid(valueLine + 1, (end < 0 ? head.size() : end) - valueLine - 1).trimmed();
    return OdDxfCodePage::named(QString::fromLatin1(value.left(32)));
}

// Some editors begin a UTF-8 file with it; it is no part of the first line.
constexpr char kUtf8ByteOrderMark[] = "\xEF\xBB\xBF";

// The text as UTF-8, and whether it is all ASCII. Files from 2007 on are UTF-8 and are
// taken as they are, without a pass over the whole text: their texts are decoded one by
// one. Older files are in the code page their header names (Windows-1252 when it names
// none) unless they are valid UTF-8 already, as some programs write them.
QByteArray asUtf8(const QByteArray& data, bool& ascii)
{
    if (data.startsWith(kUtf8ByteOrderMark)) {   // the file says it is UTF-8, whatever its version
        ascii = false;
        return data;
    }
    const int version = headerVersion(data);
    ascii = version < 1021 && isAscii(data);
    if (ascii || version >= 1021)
        return data;
    QTextCodec::ConverterState state;
    QTextCodec::codecForName("UTF-8")->toUnicode(data.constData(), int(data.size()), &state);
    if (state.invalidChars == 0)
        return data;
    return headerCodePage(data).decode(data).toUtf8();
}

} // namespace

namespace {
// releasable: the caller passes its only copy of the bytes and will not read them again.
std::unique_ptr<OdDbDatabase> readDxf(const QByteArray& bytes, const QString& name, bool releasable)
{
    if (odIsDwgData(bytes)) {
        // Read-only, through the DXF text of the converter; a fault in that text names the DWG.
        try {
            return readDxf(odConvertDwgToDxf(bytes, name), name, true);
        } catch (const OdError& error) {
            if (error.code() == eDwgNotSupported)
                throw;
            throw OdError(error.code(), error.description() + QStringLiteral(" (in the DXF text converted from the DWG)"));
        }
    }
    if (bytes.startsWith("AutoCAD Binary DXF"))
        throw OdError(eNotImplemented, QStringLiteral("%1: binary DXF is not supported; save it as ASCII DXF").arg(name));
    bool ascii = false;
    const QByteArray text = asUtf8(bytes, ascii);
    auto db = std::make_unique<OdDbDatabase>();
    db->reserveHandles(size_t(text.size()) / 128);   // an object takes 150 to 300 bytes of DXF
    OdDbInternals::setVersion(*db, QString());
    OdDbInternals::deferNumbering(*db);
    const bool lend = releasable || text.constData() != bytes.constData();
    if (lend)
        OdDbInternals::holdLentText(*db, text);
    std::string_view body(text.constData(), size_t(text.size()));
    if (body.starts_with(kUtf8ByteOrderMark))
        body.remove_prefix(std::size(kUtf8ByteOrderMark) - 1);
    DxfReader reader(*db, body, ascii, name, lend);
    reader.read();
    if (db->originalFileVersion().isEmpty() || odDxfVersionNumber(db->originalFileVersion()) == 0)
        OdDbInternals::setVersion(*db, QStringLiteral("AC1009"));   // no version variable: the oldest
    OdDbInternals::setFileName(*db, name);
    return db;
}
}

std::unique_ptr<OdDbDatabase> odReadDxfData(const QByteArray& bytes, const QString& name)
{
    return readDxf(bytes, name, false);
}

QByteArray odReadDrawingBytes(const QString& path)
{
    QFile file(path);
    if (!QFileInfo::exists(path))
        throw OdError(eFileNotFound, QStringLiteral("%1: file not found").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        throw OdError(eCantOpenFile, QStringLiteral("%1: cannot open: %2").arg(path, file.errorString()));
    if (file.isSequential())
        return file.readAll();
    QByteArray bytes(qsizetype(file.size()), Qt::Uninitialized);
    odAdviseHugePages(bytes.data(), size_t(bytes.size()));
    odPopulateForWriting(bytes.data(), size_t(bytes.size()));
    qsizetype done = 0;
    while (done < bytes.size()) {
        const qint64 got = file.read(bytes.data() + done, bytes.size() - done);
        if (got < 0)
            throw OdError(eCantOpenFile, QStringLiteral("%1: cannot read: %2").arg(path, file.errorString()));
        if (got == 0)
            break;   // shorter than it said: changed while being read
        done += qsizetype(got);
    }
    bytes.truncate(done);
    return bytes;
}

std::unique_ptr<OdDbDatabase> odReadDrawing(const QString& path)
{
    const QByteArray bytes = odReadDrawingBytes(path);
    return readDxf(bytes, path, bytes.isDetached());
}
