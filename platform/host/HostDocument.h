#pragma once
// A document of this host: its drawing, its file name and version, its own
// interpreter and the function services that reach it.
#include "platform/host/FxDocument.h"
#include "platform/host/lisp/Interpreter.h"

#include <memory>

class OdDbDatabase;

namespace host {

class DocumentFunctionServices;

class CHostDocument : public CFxDocument {
public:
    static constexpr const char* kDefaultVersion = "AC1032";

    CHostDocument(std::unique_ptr<OdDbDatabase> database, QString fileName);
    ~CHostDocument() override;

    CFxFunctionServices* functionServices() override;
    OdDbDatabase* database() override { return m_database.get(); }
    QString fileName() const override { return m_fileName; }

    void setFileName(const QString& fileName) { m_fileName = fileName; }
    // The version the drawing is saved in: its own ("ACADVER"), else AC1032.
    QString drawingVersion() const;
    lisp::Interpreter& interpreter() { return m_interpreter; }

private:
    std::unique_ptr<OdDbDatabase> m_database;
    QString m_fileName;
    lisp::Interpreter m_interpreter;
    std::unique_ptr<DocumentFunctionServices> m_services;
};

}  // namespace host
