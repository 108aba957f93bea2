#pragma once
// A document of this host: its drawing, its file name and version, its own
// interpreter and the function services that reach it.
#include "platform/host/FileStamp.h"
#include "platform/host/FxDocument.h"
#include "platform/host/lisp/Interpreter.h"

#include <memory>

class OdDbDatabase;

namespace host {

class DocumentFunctionServices;

class CHostDocument : public CFxDocument {
public:
    static constexpr const char* kDefaultVersion = "AC1032";

    // fileStamp: the file as it was when the drawing was read from it.
    CHostDocument(std::unique_ptr<OdDbDatabase> database, QString fileName, FileStamp fileStamp = {});
    ~CHostDocument() override;

    CFxFunctionServices* functionServices() override;
    OdDbDatabase* database() override { return m_database.get(); }
    QString fileName() const override { return m_fileName; }

    // After a save: the file the document now belongs to, as the save left it.
    void setFileName(const QString& fileName) { m_fileName = fileName; m_fileStamp = FileStamp::Of(fileName); }
    const FileStamp& fileStamp() const { return m_fileStamp; }
    // The version the drawing is saved in: its own ("ACADVER"), else AC1032.
    QString drawingVersion() const;
    lisp::Interpreter& interpreter() { return m_interpreter; }

private:
    std::unique_ptr<OdDbDatabase> m_database;
    QString m_fileName;
    FileStamp m_fileStamp;
    lisp::Interpreter m_interpreter;
    std::unique_ptr<DocumentFunctionServices> m_services;
};

}  // namespace host
