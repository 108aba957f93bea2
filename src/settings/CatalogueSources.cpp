/*
 * Maps a component key to its catalogue file under the host's program folder, through a fixed
 * table built once on first use.
 */
#include "src/settings/CatalogueSources.h"

#include <QHash>

#include "platform/win/Folders.h"

namespace {

// One row per component of the product; components that share their texts name
// the same file and still keep catalogues of their own.
const QHash<QString, QString>& sourceTable()
{
    // Holds 28 rows, and several keys share a file: VXORCAMENTO with VXLISTAS, VXIMPORTA with
    // VXEXPORTA, VXREGUA with VXBORNES, VXPAGINAS with VXPROJETO. QHash compares QStrings
    // case-sensitively, so "vxutil" finds no row.
    static const QHash<QString, QString> table = {
        {QStringLiteral("VXUTIL"), QStringLiteral("VXUtil.config")},
        {QStringLiteral("VXMENU"), QStringLiteral("VXMenu.config")},
        {QStringLiteral("VXCAD"), QStringLiteral("VXCad.config")},
        {QStringLiteral("VXBORNES"), QStringLiteral("VXBornes.config")},
        {QStringLiteral("VXREGUA"), QStringLiteral("VXBornes.config")},
        {QStringLiteral("VXFIOS"), QStringLiteral("VXFios.config")},
        {QStringLiteral("VXCABOS"), QStringLiteral("VXCabos.config")},
        {QStringLiteral("VXLISTAS"), QStringLiteral("VXListas.config")},
        {QStringLiteral("VXORCAMENTO"), QStringLiteral("VXListas.config")},
        {QStringLiteral("VXPROJETO"), QStringLiteral("VXProjeto.config")},
        {QStringLiteral("VXPAGINAS"), QStringLiteral("VXProjeto.config")},
        {QStringLiteral("VXBLOCOS"), QStringLiteral("VXBlocos.config")},
        {QStringLiteral("VXSIMBOLOS"), QStringLiteral("VXSimbolos.config")},
        {QStringLiteral("VXCATALOGO"), QStringLiteral("VXCatalogo.config")},
        {QStringLiteral("VXNORMAS"), QStringLiteral("VXNormas.config")},
        {QStringLiteral("VXRELATORIOS"), QStringLiteral("VXRelatorios.config")},
        {QStringLiteral("VXTRADUCAO"), QStringLiteral("VXTraducao.config")},
        {QStringLiteral("VXCONEXAO"), QStringLiteral("VXConexao.config")},
        {QStringLiteral("VXLICENCA"), QStringLiteral("VXLicenca.config")},
        {QStringLiteral("VXCONFIG"), QStringLiteral("VXConfig.config")},
        {QStringLiteral("VXPLC"), QStringLiteral("VXPlc.config")},
        {QStringLiteral("VXPAINEL"), QStringLiteral("VXPainel.config")},
        {QStringLiteral("VXUNIFILAR"), QStringLiteral("VXUnifilar.config")},
        {QStringLiteral("VXMULTIFILAR"), QStringLiteral("VXMultifilar.config")},
        {QStringLiteral("VXTAGS"), QStringLiteral("VXTags.config")},
        {QStringLiteral("VXEXPORTA"), QStringLiteral("VXExporta.config")},
        {QStringLiteral("VXIMPORTA"), QStringLiteral("VXExporta.config")},
        {QStringLiteral("VXAJUDA"), QStringLiteral("VXAjuda.config")},
    };
    return table;
}

}  // namespace

QString CatalogueFile(const QString& catalogueKey)
{
    // An unknown key yields an empty path, which LoadCatalogue answers with nothing.
    const auto row = sourceTable().constFind(catalogueKey);
    if (row == sourceTable().constEnd())
        return QString();
    // Example: "VXREGUA" gives the host program folder followed by "\program\VXBornes.config", the
    // same file as "VXBORNES".
    return win::HostProgramFolder() + QStringLiteral("\\program\\") + row.value();
}
