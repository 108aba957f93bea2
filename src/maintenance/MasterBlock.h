#pragma once
// The master block of a project drawing: one reference to "MESTRE_ATRIBUTOS"
// whose attribute values the title-block, identification, cover and index
// blocks of the pages repeat.
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "platform/oda/OdDbObjectId.h"
#include "src/model/CEAtributo.h"

class OdDbDatabase;
class OdDbBlockReference;

namespace vx {

inline const QString kMasterBlockName = QStringLiteral("MESTRE_ATRIBUTOS");

// One record per attribute of the master reference, in attribute order: the tag
// as stored, the trimmed text, the prompt of the block's definition of that tag,
// the attribute's id, and its invisibility in flag.
using MasterRecords = std::vector<CEAtributo>;

// The first reference of the master block in model space (drawing order); null when none.
OdDbObjectId FindMasterReference(OdDbDatabase& database);
MasterRecords ReadMasterRecords(const OdDbBlockReference& master);

// Page prefixes of the drawing's layers, in layer-table order: for each layer
// name holding "$", its first non-empty piece at "$", trimmed; empty ones and
// repeats (no regard to case, as layer names) left out.
QStringList LayerPrefixes(OdDbDatabase& database);
// The blocks that repeat the master: SELO_P, IDENTIFY_P, IDENTIFY_P_C,
// IDENTIFY_P_I, CAPA_P_C and INDICE_P_I for each prefix, then BLK_CTR_CAPA.
QStringList MasterTargetNames(const QStringList& prefixes);

// One item of "RUR_VX_MESTRE_ATTS" as (tag, value); the tag is empty when the
// item holds neither a tag alone nor a tag and a value.
std::pair<QString, QString> ParseAppliedItem(QString item);
// True when some master attribute's tag is among the applied items and its
// value differs from the one applied.
bool MasterChanged(const OdDbBlockReference& master, const MasterRecords& records);

// The standing answer to the update question: "S", "N" or empty (ask).
QString StoredUpdateAnswer(const OdDbBlockReference& master);
void StoreUpdateAnswer(OdDbDatabase& database, const OdDbObjectId& master, const QString& answer);

// Copies the master's values into the attributes of the target references
// whose tags equal the master's exactly; returns the number of attributes set.
// Then records the values as applied. 0 without a master reference.
int ExportMaster(OdDbDatabase& database);

// Takes into the master the values that the title-block and identification
// blocks of the pages show (see the definition for the marks it leaves);
// returns the number of master attributes whose text changed.
int ImportMaster(OdDbDatabase& database);

}  // namespace vx
