/*
 * Keeps one pick-first selection per drawing in a process-wide table keyed by the database's
 * address, and exposes it to Lisp. Setting a selection replaces the previous one. Reading a
 * drawing that has none gives an empty array.
 */
#include "platform/host/Selection.h"

#include "platform/host/HostDocument.h"
#include "platform/host/lisp/Arguments.h"
#include "platform/oda/OdDbAdsName.h"
#include "platform/oda/OdDbDatabase.h"

#include <QHash>

namespace host {

namespace {

QHash<const OdDbDatabase*, OdDbObjectIdArray>& selections()
{
    static QHash<const OdDbDatabase*, OdDbObjectIdArray> all;
    return all;
}

}  // namespace

void SetPickFirstSelection(const OdDbDatabase& database, const OdDbObjectIdArray& selection)
{
    selections().insert(&database, selection);
}

OdDbObjectIdArray PickFirstSelection(const OdDbDatabase& database)
{
    return selections().value(&database);
}

void ForgetSelection(const OdDbDatabase& database)
{
    // Without this, a later database allocated at the same address would inherit the old
    // selection.
    selections().remove(&database);
}

void defineSelectionLispFunctions(CHostDocument& document)
{
    using namespace lisp;
    document.interpreter().defineBuiltin(QStringLiteral("ssgetfirst"), [&document](Interpreter&, const Args& a) {
        expectCount(a, 0, 0);
        Args names;
        if (const OdDbDatabase* database = document.database()) {
            for (const OdDbObjectId& id : PickFirstSelection(*database)) {
                // Erased objects stay in the stored array but are left out of the result.
                if (id.isErased())
                    continue;
                int64_t name[2];
                odGetAdsName(name, id);
                names.push_back(makeEname(name[0], name[1]));
            }
        }
        // The first element is always nil; the second lists the names gathered, which are none
        // without an active database.
        return listFrom({Value(), listFrom(names)});
    });
}

}  // namespace host
