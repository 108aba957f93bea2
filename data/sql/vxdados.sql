-- The project database shipped with the demo project (built into demo/VXDADOS.MDB).
--
-- Catalogue keys the demo drawing refers to (key, standard):
--   components  101 relay (tag rule 1)          102 contact "NA-CONTATO"
--               103 push-button "BT-PULSADOR"   104 terminal "BORNE_PASSANTE"
--               105 motor   106 breaker   107 lamp
--               108 exploded block whose only name is the 3D one
--               all under standard '1'; 101 also under '2'
--   accessories 201 (maker Fabril), 202 (maker Voltara), linked from 101 and 105
--   wires       '1' listed, '2' left out of the list (WIRE_LISTA 'N'), standard '1'
--   cables      '1' listed, '2' left out of the list (CABO_LISTA 'N'), standard '1'
--   absent on purpose: component 9901, accessory 9902, wire 9903, cable 9904
--   standards   '1' IEC 60617, '2' ANSI Y32.2
--   languages   '1' Português, '2' English, '3' Español (libLang '1')
--   page groups 1 Potencia, 2 Comando, 3 Bornes: kept in the former table BDGP,
--               moved to BDGROUP/BDPAGE/BDPAGEBLOCKS by the first schema upgrade
-- User tables: each row of BDUSER/BDWUSER is one (TIPO, FABRICANTE) entry of a key.

BEGIN TRANSACTION;

CREATE TABLE BDVX (VX_KEY CHAR(8), VX_KEY_NOR CHAR(6), VX_KEY_TAG CHAR(6), VX_DWG CHAR(50), VX_WIDTH CHAR(10),
  VX_EXPLODE CHAR(1), VX_LISTA CHAR(1), VX_CONSIST CHAR(1), VX_DWG_2D CHAR(50), VX_DWG_3D CHAR(50),
  VX_ROTA_AT CHAR(1), VX_EQUIPO CHAR(6), VX_DWG_UN CHAR(50));
CREATE TABLE BDWIRE (WIRE_KEY CHAR(6), WIRE_NORMA CHAR(6), WIRE_COR CHAR(6), WIRE_WIDTH CHAR(6), WIRE_BLOCO CHAR(40),
  WIRE_LTYPE CHAR(40), WIRE_TAG CHAR(6), WIRE_LISTA CHAR(1), WIRE_CSIST CHAR(1), WIRE_SEG CHAR(6));
CREATE TABLE BDMENUS (MENU_NIVEL CHAR(6), MENU_KEY CHAR(8), MENU_DESCR CHAR(255), MENU_KEY_LANG CHAR(1));
CREATE TABLE BDWENUS (WENU_NIVEL CHAR(6), WENU_KEY CHAR(6), WENU_DESCR CHAR(80), WENU_KEY_LANG CHAR(1));
CREATE TABLE BDUSER (USER_KEY CHAR(8), DWG_EXTERN CHAR(50), TIPO CHAR(10), FABRICANTE CHAR(40), DESCRICAO CHAR(80));
CREATE TABLE BDWUSER (WUSER_KEY CHAR(6), TIPO CHAR(10), FABRICANTE CHAR(40), SECAO CHAR(10));
CREATE TABLE BDDIC (DIC_FIELD CHAR(20), DIC_PROMPT CHAR(80), DIC_ORDEM INTEGER);
CREATE TABLE BDWDIC (WDIC_FIELD CHAR(20), WDIC_ORDEM INTEGER);
CREATE TABLE BDCTOS (CT_KEY CHAR(6), CT_KEY_A CHAR(8), CT_KEY_B CHAR(8), CT_LIGACAO CHAR(20));
CREATE TABLE BDVINCL (VL_KEY_A CHAR(8), VL_KEY_B CHAR(8), VL_QTDE CHAR(6), VL_USAR_REP CHAR(1));
CREATE TABLE BDTAGS (TAG_KEY CHAR(6), TAG_DESCR CHAR(30), TAG_PREFIX CHAR(10), TAG_POSFIX CHAR(10), TAG_DIGITS CHAR(1),
  TAG_INC CHAR(5), TAG_ORDER INTEGER);
CREATE TABLE BDSEGM (SEG_KEY CHAR(6), SEG_DESCR CHAR(30), SEG_PREFIX CHAR(10), SEG_POSFIX CHAR(10), SEG_DIGITS CHAR(1),
  SEG_INC CHAR(5), SEG_ORDER INTEGER);
CREATE TABLE BDNORMAS (NORM_KEY CHAR(6), NORM_DESCR CHAR(60));
CREATE TABLE BDACCOUNTS (AC_KEY CHAR(6), AC_NOME CHAR(40), AC_SENHA CHAR(255));
CREATE TABLE BDLANGUAGE (LANG_KEY CHAR(1), LANG_DESCR CHAR(30), LANG_USE CHAR(1));
CREATE TABLE BDMODFOLHA (MOD_KEY CHAR(6), MOD_TIPO_KEY CHAR(6), MOD_DESCR CHAR(60), MOD_BLOCO CHAR(50), MOD_ATRIB CHAR(50),
  MOD_SHEET CHAR(6));
CREATE TABLE BDTIPFOLHA (TIP_KEY CHAR(6), TIP_DESCR CHAR(60));
CREATE TABLE BDGP (GP_KEY CHAR(6), GP_NOME CHAR(60), GP_IDPOS CHAR(10), GP_CRIAR CHAR(1), GP_NUMERAR CHAR(1),
  GP_TOTAL CHAR(1), GP_SEQUENC CHAR(1), GP_QUAL CHAR(6), GP_DESCR_PAG CHAR(60), GP_FORMATO CHAR(50), GP_SELO CHAR(50),
  GP_PAGINA CHAR(50), GP_DE CHAR(50), GP_IDENT CHAR(50), GP_ORD_NUM CHAR(6), GP_HOR_ROT CHAR(20), GP_HOR_INT CHAR(10),
  GP_VER_ROT CHAR(20), GP_VER_INT CHAR(10), GP_LANG_KEY CHAR(1), GP_OCULTO CHAR(1), GP_CAPA CHAR(50), GP_INDICE CHAR(50),
  GP_DETINDICE CHAR(50), GP_IDCAPA CHAR(50), GP_IDENTIFYINDICE CHAR(50), GP_PAGINDICE CHAR(50), GP_PAGCAPA CHAR(50));

-- Tables a schema upgrade would create; shipped already, with the catalogue's cables.
CREATE TABLE BDTIPOCOMP ( COMP_KEY varchar(6), TIPO_KEY varchar(6) );
create table BDEQUIP (EQU_KEY CHAR(6), EQU_DESCR CHAR(30), EQU_PREFIX CHAR(10), EQU_POSFIX CHAR(10), EQU_DIGITS CHAR(1), EQU_INC CHAR(5), EQU_ORDER INTEGER);
create table BDCENU (CENU_KEY CHAR(6), CENU_NIVEL CHAR(6), CENU_DESCR CHAR(80), CENU_KEY_LANG CHAR(1));
create table BDCABO2 (CABO_KEY CHAR(6), CABO_NORMA CHAR(6), CABO_TIPO CHAR(6), CABO_TAG CHAR(6), CABO_COR CHAR(6), CABO_WIDTH CHAR(6), CABO_BLOCO CHAR(40), CABO_LTYPE CHAR(40), CABO_LISTA CHAR(6) );
create table BDCUSER (CUSER_KEY CHAR(6), TIPO CHAR(10), FABRICANTE CHAR(40));
create table BDCDIC (CDIC_KEY CHAR(6), CDIC_FIELD CHAR(80), CDIC_PROMPT CHAR(80), CDIC_WIDTH CHAR(80), CDIC_ORDEM INTEGER);
CREATE TABLE BDPINOS ( PINO_KEY varchar(6), PINO_CONECTOR varchar(6), PINO_PINO varchar(6), PINO_ID varchar(100) );
CREATE TABLE BDCONTRAPECAS (CONTRA_KEY varchar(6), CONTRA_CON_A varchar(6), CONTRA_CON_B varchar(6) );
create table BDREP (REP_KEY CHAR(8), REP_DESCR CHAR(200));
create table BDBLOCOS (BLK_VX_KEY CHAR(8), BLK_NORMA CHAR(8), BLK_REP_KEY CHAR(8), BLK_BLOCO CHAR(200));
create table BDNUMBORN (BOR_KEY CHAR(6), BOR_DESCR CHAR(29), BOR_PREFIX CHAR(40), BOR_POSFIX CHAR(40), BOR_DIGITS CHAR(1), BOR_INC CHAR(5), BOR_ORDER INTEGER);
create table BDSAPCFG (SAP_KEY CHAR(16), SAP_VAL CHAR(200), SAP_USER CHAR(200));
create table BDMATSAP (MATSAP_TIPO CHAR(1), MATSAP_VXKEY CHAR(8), MATSAP_MAT CHAR(30));
create table BDCFG (CFGKEY CHAR(8), CFGVAL CHAR(200));
create table BDBARRAMENTO (BARRA_KEY CHAR(8), VX_KEY CHAR(8), VX_KEY_NOR CHAR(8), BARRA_COR CHAR(8), BARRA_WIDTH CHAR(8), BARRA_LINETYPE CHAR(50));

INSERT INTO BDNORMAS VALUES ('1', 'IEC 60617'), ('2', 'ANSI Y32.2');
INSERT INTO BDLANGUAGE VALUES ('1', 'Português', '1'), ('2', 'English', '1'), ('3', 'Español', '1');

INSERT INTO BDTAGS VALUES
  ('1', 'Relés', 'K', '', '2', '1', 1),
  ('2', 'Contatores', 'KM', '', '2', '1', 2),
  ('3', 'Botoeiras', 'S', '', '2', '1', 3),
  ('4', 'Motores', 'M', '', '1', '1', 4),
  ('5', 'Disjuntores', 'Q', '', '2', '1', 5),
  ('6', 'Sinalização', 'H', '', '2', '1', 6);
INSERT INTO BDNUMBORN VALUES ('0', ' ', ' ', ' ', '1', '1', 1), ('1', 'Régua X1', 'X1:', '', '2', '1', 2);
INSERT INTO BDSEGM VALUES ('1', 'Segmento de comando', 'C', '', '2', '1', 1);

INSERT INTO BDVX VALUES
  ('101', '1', '1', 'RELE_K', '1.0', 'N', 'S', 'N', 'RELE_K_2D', '', 'N', '', ''),
  ('101', '2', '1', 'RELE_K_ANSI', '1.0', 'N', 'S', 'N', '', '', 'N', '', ''),
  ('102', '1', '2', 'NA-CONTATO', '1.0', 'N', 'S', 'N', '', '', 'N', '', ''),
  ('103', '1', '3', 'BT-PULSADOR', '1.0', 'N', 'S', 'N', '', '', 'N', '', ''),
  ('104', '1', '0', 'BORNE_PASSANTE', '1.0', 'N', 'S', 'S', '', '', 'S', '', ''),
  ('105', '1', '4', 'MOTOR_3F', '1.0', 'N', 'S', 'N', 'MOTOR_3F_2D', 'MOTOR_3F_3D', 'N', 'EQ1', ''),
  ('106', '1', '5', 'DISJ_3P', '1.0', 'N', 'S', 'N', '', '', 'N', '', ''),
  ('107', '1', '6', 'SINAL_H', '1.0', 'N', 'S', 'N', '', '', 'N', '', ''),
  ('108', '1', '', '', '1.0', 'S', 'S', 'N', '', 'PAINEL_3D', 'N', '', ''),
  ('110', '1', '2', 'NF-CONTATO', '1.0', 'N', 'S', 'N', '', '', 'N', '', ''),
  ('201', '1', '', 'ACESS_BLOCO_A', '1.0', 'N', 'S', 'N', '', '', 'N', '', ''),
  ('202', '1', '', 'ACESS_BLOCO_B', '1.0', 'N', 'S', 'N', '', '', 'N', '', '');

INSERT INTO BDVINCL VALUES ('101', '201', '2', 'N'), ('101', '202', NULL, 'N'), ('105', '201', '1', 'S');

INSERT INTO BDDIC VALUES ('TIPO', 'Tipo', 1), ('FABRICANTE', 'Fabricante', 2), ('DESCRICAO', 'Descrição', 3);
INSERT INTO BDUSER VALUES
  ('101', '', 'A', 'Fabril', 'Relé auxiliar 24 V'),
  ('101', '', 'B', 'Eletrotec', 'Relé auxiliar 24 V'),
  ('105', '', 'A', 'Fabril', 'Motor trifásico 5 cv'),
  ('201', '', 'A', 'Fabril', 'Bloco de contatos auxiliares'),
  ('202', '', 'A', 'Voltara', 'Bloco temporizador');
INSERT INTO BDWDIC VALUES ('TIPO', 1), ('FABRICANTE', 2), ('SECAO', 3);
INSERT INTO BDWUSER VALUES ('1', 'A', 'Condufios', '1.5'), ('2', 'A', 'Condufios', '2.5');

INSERT INTO BDMENUS VALUES
  ('1', '101', 'Relé auxiliar', '1'), ('1', '101', 'Auxiliary relay', '2'), ('1', '101', 'Relé auxiliar', '3'),
  ('1', '102', 'Contato NA', '1'), ('1', '102', 'NO contact', '2'), ('1', '102', 'Contacto NA', '3'),
  ('1', '103', 'Botão pulsador', '1'), ('1', '103', 'Push-button', '2'), ('1', '103', 'Pulsador', '3'),
  ('1', '104', 'Borne passante', '1'), ('1', '104', 'Feed-through terminal', '2'), ('1', '104', 'Borne de paso', '3'),
  ('1', '105', 'Motor trifásico', '1'), ('1', '105', 'Three-phase motor', '2'), ('1', '105', 'Motor trifásico', '3'),
  ('1', '106', 'Disjuntor tripolar', '1'), ('1', '106', 'Three-pole breaker', '2'), ('1', '106', 'Interruptor tripolar', '3'),
  ('1', '107', 'Sinaleiro', '1'), ('1', '107', 'Pilot lamp', '2'), ('1', '107', 'Piloto luminoso', '3'),
  ('1', '108', 'Painel', '1'), ('1', '108', 'Panel', '2'), ('1', '108', 'Panel', '3'),
  ('2', '201', 'Bloco auxiliar', '1'), ('2', '201', 'Auxiliary block', '2'), ('2', '201', 'Bloque auxiliar', '3'),
  ('2', '202', 'Temporizador', '1'), ('2', '202', 'Timer', '2'), ('2', '202', 'Temporizador', '3');

INSERT INTO BDWIRE VALUES
  ('1', '1', '7', '0.25', '', 'CONTINUOUS', 'W', 'S', 'S', '1'),
  ('2', '1', '1', '0.35', '', 'CONTINUOUS', 'W', 'N', 'S', '1'),
  ('1', '2', '7', '0.25', '', 'CONTINUOUS', 'W', 'S', 'S', '');
INSERT INTO BDWENUS VALUES
  ('1', '1', 'Fio de comando 1,5 mm²', '1'), ('1', '1', 'Control wire 1.5 mm²', '2'), ('1', '1', 'Cable de mando 1,5 mm²', '3'),
  ('1', '2', 'Power wire 2.5 mm²', '2');

INSERT INTO BDCABO2 VALUES
  ('1', '1', 'PP', 'W', '3', '0.5', '', 'DASHED', 'S'),
  ('2', '1', 'PP', 'W', '5', '0.5', '', 'DASHED', 'N');
INSERT INTO BDCENU VALUES
  ('1', '1', 'Cabo PP 3x1,5 mm²', '1'), ('1', '1', 'PP cable 3x1.5 mm²', '2'), ('1', '1', 'Cable PP 3x1,5 mm²', '3'),
  ('2', '1', 'Cabo PP 4x2,5 mm²', '1'), ('2', '1', 'PP cable 4x2.5 mm²', '2'), ('2', '1', 'Cable PP 4x2,5 mm²', '3');
INSERT INTO BDCUSER VALUES ('1', 'A', 'Condufios');

INSERT INTO BDTIPFOLHA VALUES ('1', 'Esquema');
INSERT INTO BDMODFOLHA VALUES ('1', '1', 'Folha A3', 'FORMATO_A3', 'SELO', '1');
INSERT INTO BDACCOUNTS VALUES ('1', 'projetista', '');

INSERT INTO BDGP VALUES
  ('1', 'Potencia', 'POT', 'S', 'S', 'N', 'S', '', 'Diagrama de potência', 'FORMATO_A3', 'SELO', 'PAGINA', 'DE', 'IDENTIFY',
   '1', '1;2;3;4;5;6', '50', 'A;B;C;D', '60', '1', 'N', 'CAPA', '', '', 'IDCAPA', '', '', ''),
  ('2', 'Comando', 'CMD', 'S', 'S', 'S', 'S', '12', 'Diagrama de comando', 'FORMATO_A3', 'SELO', 'PAGINA', 'DE', 'IDENTIFY',
   '2', '1;2;3;4;5;6', '50', 'A;B;C;D', '60', '1', 'N', '', 'INDICE', 'DETINDICE', '', 'IDENTIFYINDICE', 'PAGINDICE', ''),
  ('3', 'Bornes', 'BOR', 'S', 's', 'N', 'N', '', 'Régua de bornes', 'FORMATO_A4', 'SELO', '', '', '', '3', '', '', '', '',
   '1', 'S', '', '', '', '', '', '', ''),
  ('1', 'Power', 'PWR', 'S', 'S', 'N', 'S', '', 'Power diagram', 'FORMATO_A3', 'SELO', 'PAGINA', 'DE', 'IDENTIFY',
   '1', '1;2;3;4;5;6', '50', 'A;B;C;D', '60', '2', 'N', 'CAPA', '', '', 'IDCAPA', '', '', '');

COMMIT;
