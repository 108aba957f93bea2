#pragma once
// Where a finding lies: "group name#page#x= X y= Y", read from the reference's
// layer (group key$page$rest) and its insertion point.
#include <QString>

#include "platform/oda/OdGe.h"

class OdDbBlockReference;
class RunContext;

QString FindingSubject(const OdDbBlockReference& reference, RunContext& context);
QString FindingSubject(const QString& layer, const OdGePoint3d& position, RunContext& context);
