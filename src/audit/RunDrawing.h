#pragma once
// What several rules of one check run read from model space, gathered once, on
// first use: its block references and its wires, in drawing order, and its
// terminals, in the order of the terminal rules' walk. Nothing changes the
// drawing while the rules run.
#include <QString>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

#include "platform/oda/OdDbBlockReference.h"
#include "src/model/CatalogueIdentity.h"

class OdDbDatabase;

// A model-space lightweight polyline whose RUR_VX_WIRE items 1 and 2 are texts:
// item 1 its catalogue identity, item 3 its name.
struct Wire {
    OdDbObjectId id;
    vx::CatalogueIdentity identity;
    QString nameItem;   // item 3 as stored; most runs never need the name itself

    // The second of item 3's two pieces, or the whole item.
    QString name() const;
};

// A model-space reference of a terminal definition (a name beginning "BORNE")
// with what the terminal rules read of it.
struct Terminal {
    OdDbObjectId id;
    std::optional<QString> number;   // the text of its Number attribute, if it has one
    bool hasStrip = false;           // it has a Strip attribute
    bool electrical = false;         // it carries electrical marks
};

class RunDrawing {
public:
    void forEachModelSpaceBlockReference(OdDbDatabase& database,
                                         const std::function<void(const OdDbBlockReferencePtr&)>& visit);
    // How many block references model space holds: room enough for any list of them.
    size_t modelSpaceBlockReferenceCount(OdDbDatabase& database);
    void forEachWire(OdDbDatabase& database, const std::function<void(const Wire&)>& visit);
    void forEachTerminal(OdDbDatabase& database, const std::function<void(const Terminal&)>& visit);

private:
    // A walk that fails part-way keeps what it gathered before the failure, so
    // each rule visits that and then meets the failure, as its own walk would.
    template <class Item>
    struct Gathered {
        OdDbDatabase* database = nullptr;
        std::vector<Item> items;
        std::exception_ptr failure;

        template <class Visit>
        void visitAll(Visit visit) const
        {
            for (const Item& item : items)
                visit(item);
            rethrowFailure();
        }
        void rethrowFailure() const
        {
            if (failure)
                std::rethrow_exception(failure);
        }
    };
    void gather(OdDbDatabase& database);
    void gatherTerminals(OdDbDatabase& database);

    Gathered<OdDbObjectId> m_blockReferences;
    Gathered<Wire> m_wires;
    Gathered<Terminal> m_terminals;
};
