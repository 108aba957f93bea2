-- The project database's tables on a PostgreSQL server: the shipped schema of
-- vxdados.sql in PostgreSQL's types. Text columns are varchar (CHAR would be read
-- back padded with blanks); BIT columns are SMALLINT (the statements write 0 and 1,
-- which a boolean refuses). Names are left unquoted, so the server keeps them in
-- lower case and every statement finds them whatever case it writes.
--
--   createdb -h HOST -U USER PROJECT && psql -h HOST -U USER -d PROJECT -v ON_ERROR_STOP=1 -f vxdados_pgsql.sql
--
-- The demo's rows reach such a database with vxhost --copy-database (see README).

BEGIN;

CREATE TABLE BDVX (VX_KEY varchar(8), VX_KEY_NOR varchar(6), VX_KEY_TAG varchar(6), VX_DWG varchar(50), VX_WIDTH varchar(10),
  VX_EXPLODE varchar(1), VX_LISTA varchar(1), VX_CONSIST varchar(1), VX_DWG_2D varchar(50), VX_DWG_3D varchar(50),
  VX_ROTA_AT varchar(1), VX_EQUIPO varchar(6), VX_DWG_UN varchar(50));
CREATE TABLE BDWIRE (WIRE_KEY varchar(6), WIRE_NORMA varchar(6), WIRE_COR varchar(6), WIRE_WIDTH varchar(6), WIRE_BLOCO varchar(40),
  WIRE_LTYPE varchar(40), WIRE_TAG varchar(6), WIRE_LISTA varchar(1), WIRE_CSIST varchar(1), WIRE_SEG varchar(6));
CREATE TABLE BDMENUS (MENU_NIVEL varchar(6), MENU_KEY varchar(8), MENU_DESCR varchar(255), MENU_KEY_LANG varchar(1));
CREATE TABLE BDWENUS (WENU_NIVEL varchar(6), WENU_KEY varchar(6), WENU_DESCR varchar(80), WENU_KEY_LANG varchar(1));
CREATE TABLE BDUSER (USER_KEY varchar(8), DWG_EXTERN varchar(50), TIPO varchar(10), FABRICANTE varchar(40), DESCRICAO varchar(80));
CREATE TABLE BDWUSER (WUSER_KEY varchar(6), TIPO varchar(10), FABRICANTE varchar(40), SECAO varchar(10));
CREATE TABLE BDDIC (DIC_FIELD varchar(20), DIC_PROMPT varchar(80), DIC_ORDEM INTEGER);
CREATE TABLE BDWDIC (WDIC_FIELD varchar(20), WDIC_ORDEM INTEGER);
CREATE TABLE BDCTOS (CT_KEY varchar(6), CT_KEY_A varchar(8), CT_KEY_B varchar(8), CT_LIGACAO varchar(20));
CREATE TABLE BDVINCL (VL_KEY_A varchar(8), VL_KEY_B varchar(8), VL_QTDE varchar(6), VL_USAR_REP varchar(1));
CREATE TABLE BDTAGS (TAG_KEY varchar(6), TAG_DESCR varchar(30), TAG_PREFIX varchar(10), TAG_POSFIX varchar(10), TAG_DIGITS varchar(1),
  TAG_INC varchar(5), TAG_ORDER INTEGER);
CREATE TABLE BDSEGM (SEG_KEY varchar(6), SEG_DESCR varchar(30), SEG_PREFIX varchar(10), SEG_POSFIX varchar(10), SEG_DIGITS varchar(1),
  SEG_INC varchar(5), SEG_ORDER INTEGER);
CREATE TABLE BDNORMAS (NORM_KEY varchar(6), NORM_DESCR varchar(60));
CREATE TABLE BDACCOUNTS (AC_KEY varchar(6), AC_NOME varchar(40), AC_SENHA varchar(255));
CREATE TABLE BDLANGUAGE (LANG_KEY varchar(1), LANG_DESCR varchar(30), LANG_USE varchar(1));
CREATE TABLE BDMODFOLHA (MOD_KEY varchar(6), MOD_TIPO_KEY varchar(6), MOD_DESCR varchar(60), MOD_BLOCO varchar(50), MOD_ATRIB varchar(50),
  MOD_SHEET varchar(6));
CREATE TABLE BDTIPFOLHA (TIP_KEY varchar(6), TIP_DESCR varchar(60));
CREATE TABLE BDGP (GP_KEY varchar(6), GP_NOME varchar(60), GP_IDPOS varchar(10), GP_CRIAR varchar(1), GP_NUMERAR varchar(1),
  GP_TOTAL varchar(1), GP_SEQUENC varchar(1), GP_QUAL varchar(6), GP_DESCR_PAG varchar(60), GP_FORMATO varchar(50), GP_SELO varchar(50),
  GP_PAGINA varchar(50), GP_DE varchar(50), GP_IDENT varchar(50), GP_ORD_NUM varchar(6), GP_HOR_ROT varchar(20), GP_HOR_INT varchar(10),
  GP_VER_ROT varchar(20), GP_VER_INT varchar(10), GP_LANG_KEY varchar(1), GP_OCULTO varchar(1), GP_CAPA varchar(50), GP_INDICE varchar(50),
  GP_DETINDICE varchar(50), GP_IDCAPA varchar(50), GP_IDENTIFYINDICE varchar(50), GP_PAGINDICE varchar(50), GP_PAGCAPA varchar(50));
CREATE TABLE BDTIPOCOMP ( COMP_KEY varchar(6), TIPO_KEY varchar(6) );
CREATE TABLE BDEQUIP (EQU_KEY varchar(6), EQU_DESCR varchar(30), EQU_PREFIX varchar(10), EQU_POSFIX varchar(10), EQU_DIGITS varchar(1), EQU_INC varchar(5), EQU_ORDER INTEGER);
CREATE TABLE BDCENU (CENU_KEY varchar(6), CENU_NIVEL varchar(6), CENU_DESCR varchar(80), CENU_KEY_LANG varchar(1));
CREATE TABLE BDCABO2 (CABO_KEY varchar(6), CABO_NORMA varchar(6), CABO_TIPO varchar(6), CABO_TAG varchar(6), CABO_COR varchar(6), CABO_WIDTH varchar(6), CABO_BLOCO varchar(40), CABO_LTYPE varchar(40), CABO_LISTA varchar(6) );
CREATE TABLE BDCUSER (CUSER_KEY varchar(6), TIPO varchar(10), FABRICANTE varchar(40));
CREATE TABLE BDCDIC (CDIC_KEY varchar(6), CDIC_FIELD varchar(80), CDIC_PROMPT varchar(80), CDIC_WIDTH varchar(80), CDIC_ORDEM INTEGER);
CREATE TABLE BDPINOS ( PINO_KEY varchar(6), PINO_CONECTOR varchar(6), PINO_PINO varchar(6), PINO_ID varchar(100) );
CREATE TABLE BDCONTRAPECAS (CONTRA_KEY varchar(6), CONTRA_CON_A varchar(6), CONTRA_CON_B varchar(6) );
CREATE TABLE BDREP (REP_KEY varchar(8), REP_DESCR varchar(200));
CREATE TABLE BDBLOCOS (BLK_VX_KEY varchar(8), BLK_NORMA varchar(8), BLK_REP_KEY varchar(8), BLK_BLOCO varchar(200));
CREATE TABLE BDNUMBORN (BOR_KEY varchar(6), BOR_DESCR varchar(29), BOR_PREFIX varchar(40), BOR_POSFIX varchar(40), BOR_DIGITS varchar(1), BOR_INC varchar(5), BOR_ORDER INTEGER);
CREATE TABLE BDSAPCFG (SAP_KEY varchar(16), SAP_VAL varchar(200), SAP_USER varchar(200));
CREATE TABLE BDMATSAP (MATSAP_TIPO varchar(1), MATSAP_VXKEY varchar(8), MATSAP_MAT varchar(30));
CREATE TABLE BDCFG (CFGKEY varchar(8), CFGVAL varchar(200));
CREATE TABLE BDBARRAMENTO (BARRA_KEY varchar(8), VX_KEY varchar(8), VX_KEY_NOR varchar(8), BARRA_COR varchar(8), BARRA_WIDTH varchar(8), BARRA_LINETYPE varchar(50));

COMMIT;
