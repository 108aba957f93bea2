/*
 * Copies the former group table BDGP into BDGROUP, BDPAGE and BDPAGEBLOCKS. Every row is read into
 * memory and the recordset closed before any insert. For each row and each of the three page
 * kinds, the kind's identity columns decide whether the row has such a page, and whether an
 * earlier row already created an identical one whose key is then shared. Page keys run from 1
 * across all kinds in creation order. Each page is written from the row that created it.
 */
#include "src/db/ProjectTables.h"

#include "platform/ado/Recordset.h"
#include "src/db/DBConnection.h"
#include "src/db/Query.h"
#include "src/settings/Messages.h"

#include <QVector>

namespace {

// Positions of the former group table's columns in the select lists below.
enum Column {
    // The order must match both select lists, because each row is read by position; kColumnCount
    // is the number of fields read per row.
    GP_KEY, GP_NOME, GP_IDPOS, GP_CRIAR, GP_NUMERAR, GP_TOTAL, GP_SEQUENC, GP_QUAL, GP_DESCR_PAG, GP_FORMATO, GP_SELO,
    GP_PAGINA, GP_DE, GP_IDENT, GP_ORD_NUM, GP_HOR_ROT, GP_HOR_INT, GP_VER_ROT, GP_VER_INT, GP_LANG_KEY, GP_OCULTO,
    GP_CAPA, GP_INDICE, GP_DETINDICE, GP_IDCAPA, GP_IDENTIFYINDICE, GP_PAGINDICE, GP_PAGCAPA, kColumnCount
};

const char* const kFullSelect =
    "select GP_KEY, GP_NOME, GP_IDPOS, GP_CRIAR, GP_NUMERAR, GP_TOTAL, GP_SEQUENC, GP_QUAL, GP_DESCR_PAG, GP_FORMATO, "
    "GP_SELO, GP_PAGINA, GP_DE, GP_IDENT, GP_ORD_NUM, GP_HOR_ROT, GP_HOR_INT, GP_VER_ROT, GP_VER_INT, GP_LANG_KEY, "
    "GP_OCULTO, GP_CAPA, GP_INDICE, GP_DETINDICE, GP_IDCAPA, GP_IDENTIFYINDICE,  GP_PAGINDICE, GP_PAGCAPA from BDGP";
// For a former table without the cover and index columns.
const char* const kReducedSelect =
    "select GP_KEY, GP_NOME, GP_IDPOS, GP_CRIAR, GP_NUMERAR, GP_TOTAL, GP_SEQUENC, GP_QUAL, GP_DESCR_PAG, GP_FORMATO, "
    "GP_SELO, GP_PAGINA, GP_DE, GP_IDENT, GP_ORD_NUM, GP_HOR_ROT, GP_HOR_INT, GP_VER_ROT, GP_VER_INT, GP_LANG_KEY, "
    "GP_OCULTO, '', '', '', '', '', '', '' from BDGP";

// The values index FormerGroup::pages and kPageKinds and are written as PAGE_TYPE, so kPageKinds
// must keep this order.
enum PageType { MainPage = 0, CoverPage = 1, IndexPage = 2 };

struct PageKind {
    PageType type;
    QVector<Column> identity;                 // the columns that decide whether the page exists and which it is
    QVector<QPair<int, Column>> blocks;       // (slot, column) in the order they are written
};

// The main page's identity also holds the grid columns, which are not blocks: two rows with the
// same blocks but different grids get separate main pages. Slots are the BLOCK numbers written to
// BDPAGEBLOCKS.
const PageKind kPageKinds[] = {
    {MainPage, {GP_FORMATO, GP_SELO, GP_PAGINA, GP_DE, GP_IDENT, GP_HOR_ROT, GP_HOR_INT, GP_VER_ROT, GP_VER_INT},
     {{2, GP_FORMATO}, {0, GP_SELO}, {4, GP_PAGINA}, {3, GP_DE}, {1, GP_IDENT}}},
    {CoverPage, {GP_CAPA, GP_IDCAPA, GP_PAGCAPA}, {{5, GP_CAPA}, {6, GP_IDCAPA}, {7, GP_PAGCAPA}}},
    {IndexPage, {GP_INDICE, GP_DETINDICE, GP_IDENTIFYINDICE, GP_PAGINDICE},
     {{8, GP_INDICE}, {11, GP_DETINDICE}, {9, GP_IDENTIFYINDICE}, {10, GP_PAGINDICE}}},
};

// A -1 in pages means the row has no page of that kind, and it is written as -1 into BDGROUP.
struct FormerGroup {
    QStringList fields;
    int pages[3] = {-1, -1, -1};   // main, cover, index page keys
};

// A page's description, sequence flag and grids come from its source row only, even when later
// rows that share it differ in those columns.
struct NewPage {
    int key;
    PageType type;
    int source;   // the row that created it
};

QStringList identityOf(const FormerGroup& group, const PageKind& kind)
{
    QStringList texts;
    for (Column column : kind.identity)
        texts << group.fields.at(column);
    return texts;
}

bool isYes(const QString& text)
{
    // Only "S" in either case is yes; empty or any other text is no.
    return text.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0;
}

QString quoted(const QString& text)
{
    return QLatin1Char('\'') + EscapeQuotes(text) + QLatin1Char('\'');
}

// A grid interval read as a real number and stored as text.
QString interval(const QString& text)
{
    // Unparsable or empty text becomes "0"; " 2.50 " becomes "2.5".
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return QString::number(ok ? value : 0.0);
}

// The catalogue's "Page %pag" with the running number of the pages inserted so far.
QString pageName(int running)
{
    return UtilMessage(232).replace(QLatin1String("%pag"), QString::number(running));
}

}  // namespace

void MigrateGroups(CDBConnection& db)
{
    // This select is tried first, with no upgrade and no error box, so a table lacking the cover
    // and index columns falls through to the reduced select.
    RecordsetPtr recordset = db.Query(QLatin1String(kFullSelect), false, false);
    if (!recordset)
        recordset = db.Query(QLatin1String(kReducedSelect), true, true);
    if (!recordset || recordset->State() != ado::adStateOpen)
        return;

    QVector<FormerGroup> groups;
    while (!recordset->IsEOF()) {
        FormerGroup group;
        // With the reduced select the cover and index fields read as empty, so those kinds are
        // skipped below.
        for (int column = 0; column < kColumnCount; ++column)
            group.fields << ReadFieldText(recordset, column);
        groups.append(group);
        recordset->MoveNext();
    }
    recordset->Close();

    QVector<NewPage> pages;
    int nextKey = 1;
    // Example: row 0 with main and cover columns gets keys 1 and 2. Row 1 with the same main
    // identity and an index gets main key 1 and index key 3.
    for (int row = 0; row < groups.size(); ++row) {
        for (const PageKind& kind : kPageKinds) {
            const QStringList identity = identityOf(groups[row], kind);
            if (std::all_of(identity.begin(), identity.end(), [](const QString& text) { return text.isEmpty(); }))
                continue;
            int key = -1;
            // The first earlier row with an equal identity wins; rows without a page of this kind
            // are passed over.
            for (int earlier = 0; earlier < row && key < 0; ++earlier)
                if (groups[earlier].pages[kind.type] >= 0 && identityOf(groups[earlier], kind) == identity)
                    key = groups[earlier].pages[kind.type];
            if (key < 0) {
                key = nextKey++;
                pages.append({key, kind.type, row});
            }
            groups[row].pages[kind.type] = key;
        }
    }

    // DecimalNumber gives 0 for text without leading digits. TOTAL_TARGET is GP_QUAL only when
    // GP_TOTAL is yes, else -1. Insert results are not checked, so the remaining rows are still
    // written.
    for (const FormerGroup& group : groups) {
        const QStringList& f = group.fields;
        const QStringList values = {
            QString::number(DecimalNumber(f.at(GP_KEY))), QString::number(DecimalNumber(f.at(GP_LANG_KEY))),
            quoted(f.at(GP_NOME)), quoted(f.at(GP_IDPOS)), QString::number(DecimalNumber(f.at(GP_ORD_NUM))),
            isYes(f.at(GP_NUMERAR)) ? QStringLiteral("1") : QStringLiteral("0"),
            isYes(f.at(GP_OCULTO)) ? QStringLiteral("1") : QStringLiteral("0"),
            QString::number(group.pages[MainPage]), QString::number(group.pages[CoverPage]),
            QString::number(group.pages[IndexPage]),
            QString::number(isYes(f.at(GP_TOTAL)) ? DecimalNumber(f.at(GP_QUAL)) : -1), QStringLiteral("1")};
        db.Execute(QStringLiteral("insert into BDGROUP ( ERASED, GROUP_KEY, LANG, NAME, SHORT_NAME, NUM_ORDER, AUTO_NUM, "
                                  "HIDDEN, PAGE, PAGECOVER, PAGEINDEX, TOTAL_TARGET, NUM_INIT ) values ( 0, ")
                       + values.join(QStringLiteral(" , ")) + QStringLiteral(") "),
                   false);
    }

    // Pages were appended as their keys were taken, so running equals page.key and each name
    // carries its page's key.
    int running = 0;
    for (const NewPage& page : pages) {
        const QStringList& f = groups[page.source].fields;
        const QStringList values = {QString::number(page.key), QString::number(page.type), quoted(pageName(++running)),
                                    quoted(f.at(GP_DESCR_PAG)), isYes(f.at(GP_SEQUENC)) ? QStringLiteral("1") : QStringLiteral("0"),
                                    quoted(f.at(GP_HOR_ROT)), quoted(interval(f.at(GP_HOR_INT))),
                                    quoted(f.at(GP_VER_ROT)), quoted(interval(f.at(GP_VER_INT)))};
        db.Execute(QStringLiteral("insert into BDPAGE ( ERASED, PAGE_KEY, PAGE_TYPE, NAME, DESC_ATT, REF_SEQ, COL_LABEL, "
                                  "COL_INT, ROW_LABEL, ROW_INT ) values ( 0, ")
                       + values.join(QStringLiteral(" , ")) + QStringLiteral(") "),
                   false);
        // Indexing by page type relies on kPageKinds following the enum order; an empty block
        // column writes no row.
        for (const auto& [slot, column] : kPageKinds[page.type].blocks) {
            if (f.at(column).isEmpty())
                continue;
            db.Execute(QStringLiteral("insert into BDPAGEBLOCKS ( PAGE_KEY, BLOCK, PATH ) values ( %1 , %2 , ")
                               .arg(page.key)
                               .arg(slot)
                           + quoted(f.at(column)) + QStringLiteral(" )"),
                       false);
        }
    }
}
