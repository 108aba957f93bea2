// The callable functions of the module, in registration order.
#include "src/module/Handlers.h"
#include "src/module/RADirOrirApp.h"
#include "src/module/ServicePack.h"

void CRADirOrirApp::RegisterFunctions()
{
    AddFunction(QStringLiteral("VX_FileDialog"), vxfn::VX_FileDialog);
    AddFunction(QStringLiteral("VX_BrowserDialog"), vxfn::VX_BrowserDialog);
    AddFunction(QStringLiteral("VX_msgbox"), vxfn::VX_msgbox);
    AddFunction(QStringLiteral("VX_abrirarquivo"), vxfn::VX_abrirarquivo);
    AddFunction(QStringLiteral("UTIL_LOCALIZA_SEQUENCIAL"), vxfn::UTIL_LOCALIZA_SEQUENCIAL);
    AddFunction(QStringLiteral("util_findfile_mask"), vxfn::util_findfile_mask);
    AddFunction(QStringLiteral("util_find_dir"), vxfn::util_find_dir);
    AddFunction(QStringLiteral("util_mkdir"), vxfn::util_mkdir);
    AddFunction(QStringLiteral("util_rmdir"), vxfn::util_rmdir);
    AddFunction(QStringLiteral("util_unlink"), vxfn::util_unlink);
    AddFunction(QStringLiteral("util_rename"), vxfn::util_rename);
    AddFunction(QStringLiteral("AlteraIdioma"), vxfn::AlteraIdioma);
    m_functions.insert(QStringLiteral("carregaMenu"), vxfn::carregaMenu);
    AddFunction(QStringLiteral("vxEntdel"), vxfn::vxEntdel);
    AddFunction(QStringLiteral("vxAssistenteConexao"), vxfn::vxAssistenteConexao);
    AddFunction(QStringLiteral("vxEditarConexao"), vxfn::vxEditarConexao);
    AddFunction(QStringLiteral("ordena_lista_descrit"), vxfn::ordena_lista_descrit);
    AddFunction(QStringLiteral("listaExportacao"), vxfn::listaExportacao);
    AddFunction(QStringLiteral("vxexportalayer"), vxfn::vxexportalayer);
    AddFunction(QStringLiteral("vxGeraListasOrcamento"), vxfn::vxGeraListasOrcamento);
    AddFunction(QStringLiteral("bar"), vxfn::bar);
    AddFunction(QStringLiteral("step"), vxfn::step);
    AddFunction(QStringLiteral("vxBlockFixer"), vxfn::vxBlockFixer);
    AddFunction(QStringLiteral("vxexportalayerdxf"), vxfn::vxexportalayerdxf);
    AddFunction(QStringLiteral("vxGetModularizacao"), vxfn::vxGetModularizacao);
    AddFunction(QStringLiteral("vxCopiarEspecial"), vxfn::vxCopiarEspecial);
    AddFunction(QStringLiteral("apagaPontos"), vxfn::apagaPontos);
    AddFunction(QStringLiteral("vxaudit"), vxfn::vxaudit);
    AddFunction(QStringLiteral("vxlimpabanco"), vxfn::vxlimpabanco);
    AddFunction(QStringLiteral("vxtraduzexp"), vxfn::vxtraduzexp);
    AddFunction(QStringLiteral("vxtraduzimp"), vxfn::vxtraduzimp);
    AddFunction(QStringLiteral("vxirparahandle"), vxfn::vxirparahandle);
    AddFunction(QStringLiteral("vxalterafontes"), vxfn::vxalterafontes);
    AddFunction(QStringLiteral("vxAlteraVersaoDwg"), vxfn::vxAlteraVersaoDwg);
    AddFunction(QStringLiteral("vxBlkMestreVerificaCarga"), vxfn::vxBlkMestreVerificaCarga);
    AddFunction(QStringLiteral("vxBlkMestreImportar"), vxfn::vxBlkMestreImportar);
    AddFunction(QStringLiteral("vxBlkMestreExportar"), vxfn::vxBlkMestreExportar);
    AddFunction(QStringLiteral("configuraNormas"), vxfn::configuraNormas);
    AddFunction(QStringLiteral("KYAbout"), vxfn::KYAbout);
    AddFunction(QStringLiteral("KYOpenFile"), vxfn::KYOpenFile);
    AddFunction(QStringLiteral("EntidadesAbertas"), vxfn::EntidadesAbertas);
    AddFunction(QStringLiteral("vxExplodeBlockLayer"), vxfn::vxExplodeBlockLayer);
    AddFunction(QStringLiteral("separa"), vxfn::separa);
    AddFunction(QStringLiteral("vxchamalayer"), vxfn::vxchamalayer);
    AddFunction(QStringLiteral("vxUpdateDWGVersion"), vxfn::vxUpdateDWGVersion);
    AddFunction(QStringLiteral("vxBuild"), vxfn::vxBuild);
    AddFunction(QStringLiteral("vxFixBlocks"), vxfn::vxFixBlocks);

    ApplyPendingServicePack();
}
