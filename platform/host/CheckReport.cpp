/*
 * Keeps one CheckListener pointer, not owned, and passes each finding and each run's end to it;
 * while it is null, reports are dropped.
 */
#include "platform/host/CheckReport.h"

namespace host {
namespace {

CheckListener*& listener()
{
    static CheckListener* current = nullptr;
    return current;
}

}  // namespace

void SetCheckListener(CheckListener* current) { listener() = current; }

void ReportCheckFinding(const CheckFinding& finding)
{
    if (CheckListener* current = listener())
        current->finding(finding);
}

void ReportCheckEnded(const CheckOutcome& outcome)
{
    if (CheckListener* current = listener())
        current->checkEnded(outcome);
}

}  // namespace host
