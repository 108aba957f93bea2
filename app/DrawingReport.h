#pragma once
// What vxhost check reports of one drawing, and the report's two forms.
#include <QByteArray>
#include <QString>
#include <vector>

#include "platform/host/CheckReport.h"

struct DrawingReport {
    QString path;                    // as given, with "/" for separators
    QString failure;                 // why it was not checked through; empty when it was
    bool result = false;             // the check answered T
    bool cancelled = false;
    bool databaseReachable = true;
    QString text;                    // what the check printed
    std::vector<host::CheckFinding> findings;   // those reported, in the order filed

    int errors() const;
    int warnings() const;
    bool checked() const { return failure.isEmpty() && !cancelled && databaseReachable; }
};

// Leaves warnings out: their records, and their lines from the printed text.
void KeepErrorsOnly(DrawingReport& report);

// The path on a line of its own, then the lines the check printed.
QString TextReport(const DrawingReport& report);
// One JSON document for all drawings.
QByteArray JsonReport(const std::vector<DrawingReport>& reports, const QString& version);
