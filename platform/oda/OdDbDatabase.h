#pragma once
// The drawing database. (Skeleton: the drawing-database work fills it in.)
#include <QString>
#include <QVariant>
#include <memory>

class OdDbDatabase {
public:
    // A new drawing with the tables, blocks and objects every drawing has.
    static std::unique_ptr<OdDbDatabase> createEmpty();
    virtual ~OdDbDatabase();

    // System variables by name (any case); an invalid QVariant when unknown.
    QVariant getSysVar(const QString& name) const;
    bool setSysVar(const QString& name, const QVariant& value);
};

// Reads a drawing file by its content (DXF of any version); throws OdError whose
// description names the file (and the line, for malformed DXF).
std::unique_ptr<OdDbDatabase> odReadDrawing(const QString& path);
// Writes ASCII DXF of the given version ("AC1009" ... "AC1032") through a
// temporary file renamed over the target; throws OdError on failure.
void odWriteDrawing(OdDbDatabase& database, const QString& path, const QString& version);
