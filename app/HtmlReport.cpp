/*
 * Builds a single HTML page from the check reports, with each drawing's pictures and its findings
 * marked on them. HtmlReport writes the head with the style sheet, one section per drawing from
 * drawingSection, and the click script. drawingSection reads the drawing file again and places
 * each finding on a page and a point through place. For every page with findings it then emits a
 * picture, which is the rendered layers plus marks, and a table from findingRows. Marks and rows
 * share the finding's number and are linked both ways by ids built from the drawing index and that
 * number.
 */
#include "app/HtmlReport.h"

#include "platform/host/ProjectPages.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbEntity.h"
#include "platform/render/SvgCanvas.h"
#include "platform/render/SvgRenderer.h"

#include <exception>
#include <optional>

namespace {

// A mark's halo stays hidden until the mark's id is the page's fragment, and a row is highlighted
// when it is the target or carries the chosen class.
const char kStyle[] = R"(body{font-family:sans-serif;margin:1em 2em;color:#222}
h2{border-bottom:1px solid #999;margin-top:2em}
.picture svg{max-width:100%;height:auto;border:1px solid #bbb}
table{border-collapse:collapse;margin:.5em 0 1.5em}
td,th{border:1px solid #ccc;padding:2px 6px;text-align:left;vertical-align:top}
tr[data-mark]{cursor:pointer}
tr:target,tr.chosen{background:#fff3a0}
td.error{color:#c00000}td.warning{color:#b35c00}
.failure{color:#c00000;font-weight:bold}
.mark .halo{visibility:hidden}
.mark:target .halo{visibility:visible}
)";

// Choosing a row shows its mark; the row stays marked too.
const char kScript[] = R"(document.querySelectorAll('tr[data-mark]').forEach(function(row){
row.addEventListener('click',function(){
document.querySelectorAll('tr.chosen').forEach(function(r){r.classList.remove('chosen');});
row.classList.add('chosen');location.hash=row.dataset.mark;});});
)";

// Mark sizes are in screen pixels and are scaled by each picture's unitsPerPixel in marks, so
// marks keep one size whatever the drawing's extent.
constexpr double kMarkRadius = 11;   // pixels
const char kErrorColor[] = "#c00000";
const char kWarningColor[] = "#e07000";

// number is the finding's 1-based position in the report, shared by its mark and its table row.
struct PlacedFinding {
    int number = 0;
    const host::CheckFinding* finding = nullptr;
    QString page;                       // empty: not on a page of the drawing
    std::optional<render::Point2d> at;  // where its mark goes
};

QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

// The page and position of a finding: the page of the first of its objects the
// drawing holds, and its recorded position or else that object's middle.
PlacedFinding place(const OdDbDatabase& database, const QStringList& pages, const host::CheckFinding& finding)
{
    PlacedFinding placed;
    placed.finding = &finding;
    OdSmartPtr<OdDbEntity> entity;
    // Handles are tried in order, and the first that opens as an entity is used; handles that do
    // not open as an entity are passed over.
    for (const QString& handle : finding.handles) {
        entity = database.getOdDbObjectId(OdDbHandle(handle)).tryOpenObjectAs<OdDbEntity>();
        if (entity)
            break;
    }
    if (entity) {
        // The entity's layer is reduced to its page's base layer and matched case-insensitively
        // against the project's pages, and the stored name keeps the spelling from pages; with no
        // match the page stays empty.
        const QString page = host::PageBaseLayer(entity->layer());
        for (const QString& known : pages)
            if (known.compare(page, Qt::CaseInsensitive) == 0)
                placed.page = known;
    }
    OdGeExtents3d extents;
    // A recorded position wins. Otherwise the middle of the entity's extents is used, e.g. extents
    // from (0,0) to (10,4) give (5,2). With neither, the finding gets no mark.
    if (finding.place)
        placed.at = render::Point2d{finding.place->x, finding.place->y};
    else if (entity && entity->getGeomExtents(extents))
        placed.at = render::Point2d{(extents.minPoint.x + extents.maxPoint.x) / 2,
                                    (extents.minPoint.y + extents.maxPoint.y) / 2};
    return placed;
}

// The drawing index keeps ids unique across the whole page, e.g. the third finding of the first
// drawing gets d0-f3 for its mark and d0-r3 for its row.
QString markId(int drawing, int number)
{
    return QStringLiteral("d%1-f%2").arg(drawing).arg(number);
}

QString rowId(int drawing, int number)
{
    return QStringLiteral("d%1-r%2").arg(drawing).arg(number);
}

// The marks in drawing coordinates (Y up), drawn at a fixed size on the picture.
std::string marks(const std::vector<const PlacedFinding*>& findings, int drawing, double unitsPerPixel)
{
    std::string svg;
    const auto number = [&svg](double value) { render::AppendNumber(svg, value); };
    for (const PlacedFinding* placed : findings) {
        const char* color = placed->finding->error ? kErrorColor : kWarningColor;
        const render::Point2d at = *placed->at;
        // Each mark links to its table row and is itself the target of the row's link, so choosing
        // either leads to the other.
        svg += "<a href=\"#" + rowId(drawing, placed->number).toStdString() + "\"><g class=\"mark\" id=\""
               + markId(drawing, placed->number).toStdString() + "\">";
        svg += "<circle class=\"halo\" fill=\"#ffe000\" fill-opacity=\"0.7\" stroke=\"none\" cx=\"";
        number(at.x);
        svg += "\" cy=\"";
        number(at.y);
        svg += "\" r=\"";
        // At 0.5 units per pixel the ring's radius is 5.5 drawing units and the halo's, 2.2 times
        // that, 12.1.
        number(kMarkRadius * 2.2 * unitsPerPixel);
        svg += "\"/><circle fill=\"#ffffff\" fill-opacity=\"0.8\" stroke=\"" + std::string(color) + "\" stroke-width=\"";
        number(2.5 * unitsPerPixel);
        svg += "\" cx=\"";
        number(at.x);
        svg += "\" cy=\"";
        number(at.y);
        svg += "\" r=\"";
        number(kMarkRadius * unitsPerPixel);
        svg += "\"/><text fill=\"" + std::string(color)
               + "\" stroke=\"none\" font-family=\"sans-serif\" font-weight=\"bold\" font-size=\"12\" "
                 "text-anchor=\"middle\" transform=\"matrix(";
        // The matrix scales by unitsPerPixel and flips Y back, so the 12-pixel number reads
        // upright in Y-up coordinates at the mark's centre; y="4" then lowers it by 4 pixels on
        // screen.
        for (const double value : {unitsPerPixel, 0.0, 0.0, -unitsPerPixel, at.x, at.y}) {
            number(value);
            svg += ' ';
        }
        // The space after the last matrix value becomes the closing parenthesis.
        svg.back() = ')';
        svg += "\" y=\"4\">" + std::to_string(placed->number) + "</text></g></a>\n";
    }
    return svg;
}

// A row gets a data-mark attribute and a link to its mark only when its finding has a position, so
// the script makes only those rows clickable.
QString findingRows(const std::vector<const PlacedFinding*>& findings, int drawing)
{
    QString html = QStringLiteral("<table><tr><th>#</th><th>Severity</th><th>Code</th><th>Finding</th>"
                                  "<th>Objects</th></tr>\n");
    for (const PlacedFinding* placed : findings) {
        const host::CheckFinding& finding = *placed->finding;
        const QString severity = finding.error ? QStringLiteral("error") : QStringLiteral("warning");
        const QString mark = placed->at ? markId(drawing, placed->number) : QString();
        // All seven arguments are substituted in one pass, so %4 fills both the class and the
        // cell, and a percent sign in a finding's text or handles is never read as a placeholder.
        html += QStringLiteral("<tr id=\"%1\"%2><td>%3</td><td class=\"%4\">%4</td><td>%5</td><td>%6</td><td>%7</td></tr>\n")
                    .arg(rowId(drawing, placed->number),
                         mark.isEmpty() ? QString() : QStringLiteral(" data-mark=\"%1\"").arg(mark),
                         mark.isEmpty() ? QString::number(placed->number)
                                        : QStringLiteral("<a href=\"#%1\">%2</a>").arg(mark).arg(placed->number),
                         severity, QString::number(finding.code), escaped(finding.text),
                         escaped(finding.handles.join(QLatin1Char(' '))));
    }
    return html + QStringLiteral("</table>\n");
}

// The caller's list may hold unplaced findings, but only those with a position are marked. The
// picture is rendered first because the marks are sized by its unitsPerPixel.
QString picture(const OdDbDatabase& database, const std::optional<QStringList>& layers, const QString& id,
                const std::vector<const PlacedFinding*>& findings, int drawing)
{
    std::vector<const PlacedFinding*> marked;
    for (const PlacedFinding* placed : findings)
        if (placed->at)
            marked.push_back(placed);
    render::RenderOptions options;
    options.layers = layers;
    options.id = id;
    const render::Picture drawn = render::RenderDrawing(database, options);
    return QStringLiteral("<div class=\"picture\">\n") + QString::fromStdString(drawn.document(marks(marked, drawing, drawn.unitsPerPixel)))
           + QStringLiteral("</div>\n");
}

QString drawingSection(const DrawingReport& report, int drawing)
{
    QString html = QStringLiteral("<section>\n<h2>%1</h2>\n").arg(escaped(report.path));
    if (!report.failure.isEmpty())
        html += QStringLiteral("<p class=\"failure\">%1</p>\n").arg(escaped(report.failure));
    if (report.cancelled)
        html += QStringLiteral("<p class=\"failure\">The check was cancelled.</p>\n");
    if (!report.databaseReachable)
        html += QStringLiteral("<p class=\"failure\">The project database could not be reached.</p>\n");
    html += QStringLiteral("<p>%1 error(s), %2 warning(s).</p>\n").arg(report.errors()).arg(report.warnings());

    // A drawing that cannot be read still gets its tables: without a database every finding has no
    // page or position and lands under the findings without a place.
    std::unique_ptr<OdDbDatabase> database;
    try {
        database = odReadDrawing(report.path);
    } catch (const std::exception& error) {
        html += QStringLiteral("<p class=\"failure\">Cannot be drawn: %1</p>\n").arg(escaped(QString::fromUtf8(error.what())));
    }
    const QStringList pages = database ? host::ProjectPages(*database) : QStringList();
    std::vector<PlacedFinding> placed;
    // Numbers follow the order of report.findings from 1, whatever page a finding is listed under.
    for (size_t i = 0; i < report.findings.size(); ++i) {
        PlacedFinding finding = database ? place(*database, pages, report.findings[i]) : PlacedFinding{};
        // Set again because the empty PlacedFinding used without a database points to no finding.
        finding.finding = &report.findings[i];
        finding.number = int(i) + 1;
        placed.push_back(finding);
    }
    // The pointers returned point into placed, which does not change after this, so they stay
    // valid for the whole section.
    const auto onPage = [&placed](const QString& page, bool locatedOnly) {
        std::vector<const PlacedFinding*> found;
        for (const PlacedFinding& finding : placed)
            if (finding.page == page && (finding.at || !locatedOnly))
                found.push_back(&finding);
        return found;
    };

    QStringList quiet;
    // A page whose list is empty is only named at the end; k gives each page's picture its own id.
    for (int k = 0; k < pages.size(); ++k) {
        const std::vector<const PlacedFinding*> findings = onPage(pages[k], false);
        if (findings.empty()) {
            quiet.append(escaped(pages[k]));
            continue;
        }
        html += QStringLiteral("<h3>Page %1</h3>\n").arg(escaped(pages[k]));
        html += picture(*database, host::PageLayers(*database, pages[k]), QStringLiteral("d%1-p%2").arg(drawing).arg(k),
                        findings, drawing);
        html += findingRows(findings, drawing);
    }
    // Findings on no page: those with a place on the whole drawing, then the rest.
    const std::vector<const PlacedFinding*> elsewhere = onPage(QString(), true);
    // Placed findings on no page are drawn on a picture of the whole drawing, headed Drawing when
    // the project has no pages at all.
    if (database && !elsewhere.empty()) {
        html += QStringLiteral("<h3>%1</h3>\n").arg(pages.isEmpty() ? QStringLiteral("Drawing") : QStringLiteral("Outside the pages"));
        html += picture(*database, std::nullopt, QStringLiteral("d%1-m").arg(drawing), elsewhere, drawing);
        html += findingRows(elsewhere, drawing);
    }
    std::vector<const PlacedFinding*> unplaced;
    // A finding on a page never lands here, even without a position, because its page's table
    // already lists it.
    for (const PlacedFinding& finding : placed)
        if (finding.page.isEmpty() && (!finding.at || !database))
            unplaced.push_back(&finding);
    if (!unplaced.empty()) {
        html += QStringLiteral("<h3>Findings without a place</h3>\n");
        html += findingRows(unplaced, drawing);
    }
    if (!quiet.isEmpty())
        html += QStringLiteral("<p>Pages without findings: %1</p>\n").arg(quiet.join(QStringLiteral(", ")));
    return html + QStringLiteral("</section>\n");
}

}  // namespace

QByteArray HtmlReport(const std::vector<DrawingReport>& reports, const QString& version)
{
    // The style and version are inserted in one call, and then the drawing count fills %3; since
    // that second call scans the inserted text, kStyle must hold no percent sign followed by a
    // digit.
    QString html = QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                                  "<title>Rule check</title>\n<style>\n%1</style>\n</head>\n<body>\n"
                                  "<h1>Rule check</h1>\n<p>vxhost %2, %3 drawing(s).</p>\n")
                       .arg(QString::fromLatin1(kStyle), escaped(version))
                       .arg(reports.size());
    // Sections are indexed from 0, and that index goes into every id of the drawing.
    for (size_t i = 0; i < reports.size(); ++i)
        html += drawingSection(reports[i], int(i));
    // The script sits at the end of the body, so the rows it attaches to exist when it runs.
    html += QStringLiteral("<script>\n%1</script>\n</body>\n</html>\n").arg(QString::fromLatin1(kScript));
    return html.toUtf8();
}
