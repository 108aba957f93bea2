#pragma once
// The rule check's findings as records, beside the lines it prints. The module
// reports each finding as it files it and the end of each run; a host that
// reports them in another form (vxhost check) listens. Without a listener the
// reports go nowhere.
#include <QString>
#include <QStringList>
#include <optional>

namespace host {

// Where a located finding lies: its group ("Local"), its page and the exact
// position that its line shows truncated.
struct FindingPlace {
    QString location;
    QString page;
    double x = 0;
    double y = 0;
};

struct CheckFinding {
    int code = 0;
    QString key;                        // the rule's stable key: its severity variable
    bool error = false;                 // filed as an error, else as a warning
    QString text;                       // the line exactly as printed
    QStringList handles;                // hexadecimal handles of the objects it is about
    std::optional<FindingPlace> place;  // none for a finding that names a value
};

struct CheckOutcome {
    bool cancelled = false;
    bool databaseReachable = true;
};

class CheckListener {
public:
    virtual ~CheckListener() = default;
    virtual void finding(const CheckFinding& finding) = 0;
    virtual void checkEnded(const CheckOutcome& outcome) = 0;
};

// One listener at a time; null stops listening.
void SetCheckListener(CheckListener* listener);
void ReportCheckFinding(const CheckFinding& finding);
void ReportCheckEnded(const CheckOutcome& outcome);

}  // namespace host
