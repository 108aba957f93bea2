#pragma once
// The SEQEND that closes the attributes of a block reference or the vertices of an
// old-style polyline in DXF.
#include "platform/oda/OdDbHandle.h"
#include <QString>

struct OdDbSequenceEnd {
    OdDbHandle handle;
    QString layer = QStringLiteral("0");
};
