#pragma once
// Errors of the drawing database, raised as exceptions.
#include <QString>
#include <exception>
#include <string>

enum OdResult {
    eOk = 0,
    eNotImplemented,
    eWrongObjectType,   // an object opened as a class it does not have
    eNotOpenForWrite,   // a change to an object opened for read
    eKeyNotFound,
    eNullObjectId,
    eWasErased,
    eInvalidInput,
    eFileNotFound,
    eCantOpenFile,
    eDwgNotSupported,   // a DWG binary file: this database reads and writes DXF only
    eBadDxfSequence,    // malformed DXF; the description names file and line
    eFileWriteError,
    eDuplicateRecordName,   // a table already has a record of that name
    eNotInDatabase,         // the operation needs a database-resident object
    eInvalidOwnerObject,
};

class OdError : public std::exception {
public:
    OdError(OdResult code, QString description);
    explicit OdError(OdResult code);
    OdResult code() const { return m_code; }
    QString description() const { return m_description; }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    OdResult m_code;
    QString m_description;
    std::string m_what;
};
