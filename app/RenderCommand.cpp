/*
 * Reads the first named drawing directly, without starting the host or loading a module, and
 * writes it as an SVG picture with an XML declaration in front. The picture goes to standard
 * output, or to a file written through a temporary file. A page key narrows the picture to that
 * page's layers.
 */
#include "app/RenderCommand.h"

#include "app/Session.h"
#include "platform/host/ProjectPages.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/render/SvgRenderer.h"
#include "platform/win/Folders.h"

#include <exception>

int runRender(const Options& options)
{
    const QString path = win::ToNativePath(options.drawings.first());
    std::unique_ptr<OdDbDatabase> database;
    try {
        database = odReadDrawing(path);
    } catch (const std::exception& error) {
        complain(QStringLiteral("cannot open drawing: %1").arg(QString::fromUtf8(error.what())));
        return kExitFailure;
    }
    render::RenderOptions renderOptions;
    const QString& page = options.render.page;
    if (!page.isEmpty()) {
        // A key with no current layers ends the run with status 1 before anything is drawn.
        if (host::CurrentPageLayers(*database, page).isEmpty()) {
            complain(QStringLiteral("%1 has no page of layer \"%2\"").arg(path, page));
            return kExitFailure;
        }
        renderOptions.layers = host::PageLayers(*database, page);
    }
    const render::Picture picture = render::RenderDrawing(*database, renderOptions);
    const QByteArray svg = QByteArray::fromStdString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + picture.document());
    if (options.render.outputPath.isEmpty()) {
        writeStandardOutput(svg);
        return kExitOk;
    }
    return writeOutputFile(options.render.outputPath, svg) ? kExitOk : kExitFailure;
}
