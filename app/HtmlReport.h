#pragma once
// vxhost check's report as one self-contained HTML page: for each drawing and
// page, the page's picture with every finding marked by its number and coloured
// by its severity, and the findings listed with the same numbers; choosing a row
// highlights its mark. Pages without findings are named, not drawn.
#include "app/DrawingReport.h"

#include <QByteArray>
#include <QString>
#include <vector>

// Each drawing is read again from its file to be drawn, as the check left it unsaved.
QByteArray HtmlReport(const std::vector<DrawingReport>& reports, const QString& version);
