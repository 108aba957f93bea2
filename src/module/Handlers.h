#pragma once
// The handlers of the 47 callable functions, one per name, in registration order.
// Each subsystem defines its own; the function table registers them all.

namespace vxfn {

int VX_FileDialog();
int VX_BrowserDialog();
int VX_msgbox();
int VX_abrirarquivo();
int UTIL_LOCALIZA_SEQUENCIAL();
int util_findfile_mask();
int util_find_dir();
int util_mkdir();
int util_rmdir();
int util_unlink();
int util_rename();
int AlteraIdioma();
int carregaMenu();
int vxEntdel();
int vxAssistenteConexao();
int vxEditarConexao();
int ordena_lista_descrit();
int listaExportacao();
int vxexportalayer();
int vxGeraListasOrcamento();
int bar();
int step();
int vxBlockFixer();
int vxexportalayerdxf();
int vxGetModularizacao();
int vxCopiarEspecial();
int apagaPontos();
int vxaudit();
int vxlimpabanco();
int vxtraduzexp();
int vxtraduzimp();
int vxirparahandle();
int vxalterafontes();
int vxAlteraVersaoDwg();
int vxBlkMestreVerificaCarga();
int vxBlkMestreImportar();
int vxBlkMestreExportar();
int configuraNormas();
int KYAbout();
int KYOpenFile();
int EntidadesAbertas();
int vxExplodeBlockLayer();
int separa();
int vxchamalayer();
int vxUpdateDWGVersion();
int vxBuild();
int vxFixBlocks();

}  // namespace vxfn
