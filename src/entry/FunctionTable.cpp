// The callable functions of the module, in registration order.
#include "src/entry/FunctionTable.h"

#include "src/module/HandlerBoundary.h"
#include "src/module/Handlers.h"

namespace {

// AsCommand wraps each handler, so the host calls it inside the error boundary. RegisterFunctions
// feeds these rows, in order, into a hash keyed by name, so the map's iteration order is not this
// order, and a repeated name would keep only its last handler. The 47 names here are all distinct.
// Names are matched exactly, so the mixed casing shown is exactly what the scripts must call.
constexpr CallableFunction kCallableFunctions[] = {
    {u"VX_FileDialog", AsCommand<vxfn::VX_FileDialog>},
    {u"VX_BrowserDialog", AsCommand<vxfn::VX_BrowserDialog>},
    {u"VX_msgbox", AsCommand<vxfn::VX_msgbox>},
    {u"VX_abrirarquivo", AsCommand<vxfn::VX_abrirarquivo>},
    {u"UTIL_LOCALIZA_SEQUENCIAL", AsCommand<vxfn::UTIL_LOCALIZA_SEQUENCIAL>},
    {u"util_findfile_mask", AsCommand<vxfn::util_findfile_mask>},
    {u"util_find_dir", AsCommand<vxfn::util_find_dir>},
    {u"util_mkdir", AsCommand<vxfn::util_mkdir>},
    {u"util_rmdir", AsCommand<vxfn::util_rmdir>},
    {u"util_unlink", AsCommand<vxfn::util_unlink>},
    {u"util_rename", AsCommand<vxfn::util_rename>},
    {u"AlteraIdioma", AsCommand<vxfn::AlteraIdioma>},
    {u"carregaMenu", AsCommand<vxfn::carregaMenu>},
    {u"vxEntdel", AsCommand<vxfn::vxEntdel>},
    {u"vxAssistenteConexao", AsCommand<vxfn::vxAssistenteConexao>},
    {u"vxEditarConexao", AsCommand<vxfn::vxEditarConexao>},
    {u"ordena_lista_descrit", AsCommand<vxfn::ordena_lista_descrit>},
    {u"listaExportacao", AsCommand<vxfn::listaExportacao>},
    {u"vxexportalayer", AsCommand<vxfn::vxexportalayer>},
    {u"vxGeraListasOrcamento", AsCommand<vxfn::vxGeraListasOrcamento>},
    {u"bar", AsCommand<vxfn::bar>},
    {u"step", AsCommand<vxfn::step>},
    {u"vxBlockFixer", AsCommand<vxfn::vxBlockFixer>},
    {u"vxexportalayerdxf", AsCommand<vxfn::vxexportalayerdxf>},
    {u"vxGetModularizacao", AsCommand<vxfn::vxGetModularizacao>},
    {u"vxCopiarEspecial", AsCommand<vxfn::vxCopiarEspecial>},
    {u"apagaPontos", AsCommand<vxfn::apagaPontos>},
    {u"vxaudit", AsCommand<vxfn::vxaudit>},
    {u"vxlimpabanco", AsCommand<vxfn::vxlimpabanco>},
    {u"vxtraduzexp", AsCommand<vxfn::vxtraduzexp>},
    {u"vxtraduzimp", AsCommand<vxfn::vxtraduzimp>},
    {u"vxirparahandle", AsCommand<vxfn::vxirparahandle>},
    {u"vxalterafontes", AsCommand<vxfn::vxalterafontes>},
    {u"vxAlteraVersaoDwg", AsCommand<vxfn::vxAlteraVersaoDwg>},
    {u"vxBlkMestreVerificaCarga", AsCommand<vxfn::vxBlkMestreVerificaCarga>},
    {u"vxBlkMestreImportar", AsCommand<vxfn::vxBlkMestreImportar>},
    {u"vxBlkMestreExportar", AsCommand<vxfn::vxBlkMestreExportar>},
    {u"configuraNormas", AsCommand<vxfn::configuraNormas>},
    {u"KYAbout", AsCommand<vxfn::KYAbout>},
    {u"KYOpenFile", AsCommand<vxfn::KYOpenFile>},
    {u"EntidadesAbertas", AsCommand<vxfn::EntidadesAbertas>},
    {u"vxExplodeBlockLayer", AsCommand<vxfn::vxExplodeBlockLayer>},
    {u"separa", AsCommand<vxfn::separa>},
    {u"vxchamalayer", AsCommand<vxfn::vxchamalayer>},
    {u"vxUpdateDWGVersion", AsCommand<vxfn::vxUpdateDWGVersion>},
    {u"vxBuild", AsCommand<vxfn::vxBuild>},
    {u"vxFixBlocks", AsCommand<vxfn::vxFixBlocks>},
};

}  // namespace

// Returns a view over the static array, which lives for the whole program, so callers may keep the
// span.
std::span<const CallableFunction> CallableFunctions()
{
    return kCallableFunctions;
}
