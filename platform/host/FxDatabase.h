#pragma once
// Drawing loading and saving as the host kernel offers them to a module.
#include <QString>
#include <memory>

class OdDbDatabase;

class CFxDatabase {
public:
    // Reads a drawing by its content; throws OdError naming the file.
    static std::unique_ptr<OdDbDatabase> LoadFile(const QString& path);
    // Whether the file begins as ASCII DXF does (after a byte-order mark and
    // comments, a section): false for a missing file, DWG, binary DXF and others.
    static bool IsDxfFile(const QString& path);
};

class CFxFileData {
public:
    enum SaveType { DrawingFile = 0, DxfFile = 1 };  // both are written as ASCII DXF

    static std::unique_ptr<CFxFileData> Create(const QString& path, int saveType, const QString& version);
    // Writes the drawing through a temporary file renamed over the target; throws OdError.
    void save(OdDbDatabase& database) const;

    QString path() const { return m_path; }
    QString version() const { return m_version; }
    int saveType() const { return m_saveType; }

private:
    CFxFileData(QString path, int saveType, QString version);
    QString m_path;
    int m_saveType;
    QString m_version;
};
