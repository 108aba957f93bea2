#pragma once
// The objects a finding is about, by handle: first the object it names, then any
// others it involves (the earlier terminal with the same number, the components
// it overlaps); and, for a located finding, the exact position its line shows
// truncated.
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/oda/OdDbObjectId.h"
#include "platform/oda/OdGe.h"

class OdDbBlockReference;

struct FindingTarget {
    QStringList handles;
    std::optional<OdGePoint3d> position;

    // Adds another object the finding involves.
    FindingTarget& also(const OdDbObjectId& id);
};

// The reference itself, at its insertion point.
FindingTarget TargetAt(const OdDbBlockReference& reference);
// An object without a position of its own in the finding (a wire, a cable entry).
FindingTarget TargetOf(const OdDbObjectId& id);
