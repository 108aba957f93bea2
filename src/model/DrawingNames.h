#pragma once
// Names with a fixed meaning in a project drawing: the registered applications
// under which electrical objects carry extended data, the block-name prefixes
// that tell what a block draws, and the named dictionaries of the model.
#include <QString>

namespace vx {

// Registered application names (group 1001 of extended data).
namespace app {
inline const QString kVx = QStringLiteral("RUR_VX");
inline const QString kVxUnifilar = QStringLiteral("RUR_VX_UNIFILAR");
inline const QString kVxRepresentacao = QStringLiteral("RUR_VX_REPRESENTACAO");
inline const QString kVxRepresentacaoEsq = QStringLiteral("RUR_VX_REPRESENTACAO_ESQ");
inline const QString kVxRepresentacaoKey = QStringLiteral("RUR_VX_REPRESENTACAO_KEY");
inline const QString kLayoutPainel = QStringLiteral("RUR_LAYOUT_PAINEL");
inline const QString kLayoutEsquema = QStringLiteral("RUR_LAYOUT_ESQUEMA");
inline const QString kLayoutVx = QStringLiteral("RUR_LAYOUT_VX");
inline const QString kVxEsquematicoUnifilar = QStringLiteral("RUR_VX_ESQUEMATICO_UNIFILAR");
inline const QString kVxWire = QStringLiteral("RUR_VX_WIRE");
inline const QString kVxCabo = QStringLiteral("RUR_VX_CABO");
inline const QString kVincAditivo = QStringLiteral("VX_VINC_ADITIVO");
inline const QString kLemagOrc = QStringLiteral("VX_LEMAG_ORC");
inline const QString kVxAnilhaFio = QStringLiteral("RUR_VX_ANILHAFIO");
inline const QString kVxAnilhaCabo = QStringLiteral("RUR_VX_ANILHACABO");
inline const QString kVxCircLoc = QStringLiteral("RUR_VX_CIRCLOC");
inline const QString kVxAttVirtual = QStringLiteral("RUR_VX_ATT_VIRTUAL");
inline const QString kVxCfg = QStringLiteral("RUR_VX_CFG");
inline const QString kVxPainel = QStringLiteral("RUR_VX_PAINEL");
inline const QString kVxMestreAtts = QStringLiteral("RUR_VX_MESTRE_ATTS");
inline const QString kVxMestreAtt = QStringLiteral("RUR_VX_MESTRE_ATT");
inline const QString kVxMestreAttMulti = QStringLiteral("RUR_VX_MESTRE_ATT_MULTI");
inline const QString kVxMestreAsk = QStringLiteral("RUR_VX_MESTRE_ASK");
}  // namespace app

// Block-name prefixes, compared exactly (case significant) by HasBlockPrefix.
namespace block {
inline const QString kTerminalDefinition = QStringLiteral("BORNE");
inline const QString kTerminalSymbol = QStringLiteral("BOR-");
inline const QString kNormallyOpenContact = QStringLiteral("NA-");
inline const QString kNormallyClosedContact = QStringLiteral("NF-");
inline const QString kChangeoverContact = QStringLiteral("NAF-");
inline const QString kPushButton = QStringLiteral("BT-");
inline const QString kControl = QStringLiteral("BLK_CTR");   // every page-control block
inline const QString kBranchControl = QStringLiteral("BLK_CTR_DERIVACAO");
}  // namespace block

// Named dictionaries of the named-objects dictionary.
namespace dictionary {
inline const QString kVirtualSchematic = QStringLiteral("ESQ_VIRTUAL_VX");
inline const QString kCables = QStringLiteral("VX_CABOS");
inline const QString kManualWireConnections = QStringLiteral("VX_WIRE_CON");
}  // namespace dictionary

// The layer every drawing has; no page lies on it.
inline const QString kLayerZero = QStringLiteral("0");

// Separator inside identity texts: catalogue key, U+000C, standard key.
inline constexpr char16_t kKeySeparator = u'\f';

inline bool HasBlockPrefix(const QString& blockName, const QString& prefix)
{
    return blockName.startsWith(prefix, Qt::CaseSensitive);
}

}  // namespace vx
