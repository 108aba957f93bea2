// The callable functions of the module, in registration order.
#include "src/module/Handlers.h"
#include "src/module/ModuleCommand.h"
#include "src/module/RADirOrirApp.h"
#include "src/module/ServicePack.h"

// Binds each interpreter-visible name to an instantiation of AsCommand for its handler. Every host
// call of these names therefore runs inside one ModuleCommand and inside the error boundary of
// HandlerBoundary.h, where an escaping exception is logged and rethrown as a std::runtime_error.
// The names keep their case exactly as written, and the order follows the declarations in
// Handlers.h.
void CRADirOrirApp::RegisterFunctions()
{
    // Each AsCommand<...> is a separate parameterless function whose handler is fixed at compile
    // time. A declared handler must therefore be defined somewhere for the module to link.
    AddFunction(QStringLiteral("VX_FileDialog"), AsCommand<vxfn::VX_FileDialog>);
    AddFunction(QStringLiteral("VX_BrowserDialog"), AsCommand<vxfn::VX_BrowserDialog>);
    AddFunction(QStringLiteral("VX_msgbox"), AsCommand<vxfn::VX_msgbox>);
    AddFunction(QStringLiteral("VX_abrirarquivo"), AsCommand<vxfn::VX_abrirarquivo>);
    AddFunction(QStringLiteral("UTIL_LOCALIZA_SEQUENCIAL"), AsCommand<vxfn::UTIL_LOCALIZA_SEQUENCIAL>);
    AddFunction(QStringLiteral("util_findfile_mask"), AsCommand<vxfn::util_findfile_mask>);
    AddFunction(QStringLiteral("util_find_dir"), AsCommand<vxfn::util_find_dir>);
    AddFunction(QStringLiteral("util_mkdir"), AsCommand<vxfn::util_mkdir>);
    AddFunction(QStringLiteral("util_rmdir"), AsCommand<vxfn::util_rmdir>);
    AddFunction(QStringLiteral("util_unlink"), AsCommand<vxfn::util_unlink>);
    AddFunction(QStringLiteral("util_rename"), AsCommand<vxfn::util_rename>);
    AddFunction(QStringLiteral("AlteraIdioma"), AsCommand<vxfn::AlteraIdioma>);
    // Unlike the other 46 names, carregaMenu is inserted into m_functions directly instead of
    // going through AddFunction.
    m_functions.insert(QStringLiteral("carregaMenu"), AsCommand<vxfn::carregaMenu>);
    AddFunction(QStringLiteral("vxEntdel"), AsCommand<vxfn::vxEntdel>);
    AddFunction(QStringLiteral("vxAssistenteConexao"), AsCommand<vxfn::vxAssistenteConexao>);
    AddFunction(QStringLiteral("vxEditarConexao"), AsCommand<vxfn::vxEditarConexao>);
    AddFunction(QStringLiteral("ordena_lista_descrit"), AsCommand<vxfn::ordena_lista_descrit>);
    AddFunction(QStringLiteral("listaExportacao"), AsCommand<vxfn::listaExportacao>);
    AddFunction(QStringLiteral("vxexportalayer"), AsCommand<vxfn::vxexportalayer>);
    AddFunction(QStringLiteral("vxGeraListasOrcamento"), AsCommand<vxfn::vxGeraListasOrcamento>);
    AddFunction(QStringLiteral("bar"), AsCommand<vxfn::bar>);
    AddFunction(QStringLiteral("step"), AsCommand<vxfn::step>);
    AddFunction(QStringLiteral("vxBlockFixer"), AsCommand<vxfn::vxBlockFixer>);
    AddFunction(QStringLiteral("vxexportalayerdxf"), AsCommand<vxfn::vxexportalayerdxf>);
    AddFunction(QStringLiteral("vxGetModularizacao"), AsCommand<vxfn::vxGetModularizacao>);
    AddFunction(QStringLiteral("vxCopiarEspecial"), AsCommand<vxfn::vxCopiarEspecial>);
    AddFunction(QStringLiteral("apagaPontos"), AsCommand<vxfn::apagaPontos>);
    AddFunction(QStringLiteral("vxaudit"), AsCommand<vxfn::vxaudit>);
    AddFunction(QStringLiteral("vxlimpabanco"), AsCommand<vxfn::vxlimpabanco>);
    AddFunction(QStringLiteral("vxtraduzexp"), AsCommand<vxfn::vxtraduzexp>);
    AddFunction(QStringLiteral("vxtraduzimp"), AsCommand<vxfn::vxtraduzimp>);
    AddFunction(QStringLiteral("vxirparahandle"), AsCommand<vxfn::vxirparahandle>);
    AddFunction(QStringLiteral("vxalterafontes"), AsCommand<vxfn::vxalterafontes>);
    AddFunction(QStringLiteral("vxAlteraVersaoDwg"), AsCommand<vxfn::vxAlteraVersaoDwg>);
    AddFunction(QStringLiteral("vxBlkMestreVerificaCarga"), AsCommand<vxfn::vxBlkMestreVerificaCarga>);
    AddFunction(QStringLiteral("vxBlkMestreImportar"), AsCommand<vxfn::vxBlkMestreImportar>);
    AddFunction(QStringLiteral("vxBlkMestreExportar"), AsCommand<vxfn::vxBlkMestreExportar>);
    AddFunction(QStringLiteral("configuraNormas"), AsCommand<vxfn::configuraNormas>);
    AddFunction(QStringLiteral("KYAbout"), AsCommand<vxfn::KYAbout>);
    AddFunction(QStringLiteral("KYOpenFile"), AsCommand<vxfn::KYOpenFile>);
    AddFunction(QStringLiteral("EntidadesAbertas"), AsCommand<vxfn::EntidadesAbertas>);
    AddFunction(QStringLiteral("vxExplodeBlockLayer"), AsCommand<vxfn::vxExplodeBlockLayer>);
    AddFunction(QStringLiteral("separa"), AsCommand<vxfn::separa>);
    AddFunction(QStringLiteral("vxchamalayer"), AsCommand<vxfn::vxchamalayer>);
    AddFunction(QStringLiteral("vxUpdateDWGVersion"), AsCommand<vxfn::vxUpdateDWGVersion>);
    AddFunction(QStringLiteral("vxBuild"), AsCommand<vxfn::vxBuild>);
    AddFunction(QStringLiteral("vxFixBlocks"), AsCommand<vxfn::vxFixBlocks>);

    // Runs only after all 47 names are in place, so ApplyPendingServicePack sees the complete
    // table.
    ApplyPendingServicePack();
}
