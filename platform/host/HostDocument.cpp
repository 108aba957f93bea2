/*
 * Builds a host document around its drawing. The constructor wires the interpreter's output to the
 * command line, creates the document's function services and defines the document and selection
 * Lisp functions in it. The destructor drops view and selection state kept for the drawing.
 */
#include "platform/host/HostDocument.h"

#include "platform/host/CommandLine.h"
#include "platform/host/DocumentFunctionServices.h"
#include "platform/host/DocumentLispFunctions.h"
#include "platform/host/Selection.h"
#include "platform/host/View.h"
#include "platform/oda/OdDbDatabase.h"

#include <QRegularExpression>

namespace host {

CHostDocument::CHostDocument(std::unique_ptr<OdDbDatabase> database, QString fileName, FileStamp fileStamp)
    : m_database(std::move(database)),
      m_fileName(std::move(fileName)),
      m_fileStamp(fileStamp),
      m_interpreter(WriteCommandLine, WriteCommandLineError),
      m_services(std::make_unique<DocumentFunctionServices>(*this))
{
    defineDocumentLispFunctions(*this);
    defineSelectionLispFunctions(*this);
}

CHostDocument::~CHostDocument()
{
    // Done in the destructor body while the drawing still exists, since members are destroyed only
    // after it.
    if (m_database) {
        ForgetView(*m_database);
        ForgetSelection(*m_database);
    }
}

CFxFunctionServices* CHostDocument::functionServices() { return m_services.get(); }

QString CHostDocument::drawingVersion() const
{
    static const QRegularExpression versionTag(QStringLiteral("^AC10\\d\\d$"));
    const QString version = m_database ? m_database->getSysVar(QStringLiteral("ACADVER")).toString() : QString();
    // Only an ACADVER of the form AC10 plus two digits is kept: "AC1027" stays, while an empty or
    // other value, including the no-drawing case, gives AC1032.
    return versionTag.match(version).hasMatch() ? version : QString::fromLatin1(kDefaultVersion);
}

}  // namespace host
