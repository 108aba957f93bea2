#pragma once
// First-run set-up of the LocalDB project database: installed-version evidence,
// the silent installers, and the attachment of the shipped data file.
#include <QString>

namespace ado { class ComError; }

// From the settings: NetworkVX + "Dados\SQL\", and there "ZOVE.mdf".
QString SqlDataFolder();
QString BackupFilePath();

// msiexec parameters of the two installers, the packages taken from Location.
QString LocalDbInstallerParameters();
QString NativeClientInstallerParameters();

// The registry evidence of LocalDB 12.0 and of Native Client 11.0.2100.60.
bool LocalDbInstalled();
bool NativeClientInstalled();

// Runs msiexec elevated and hidden with the parameters and waits for it to end;
// false when it could not be started. Its exit code is not examined.
bool RunInstaller(const QString& parameters);

// The T-SQL batch that drops a registered database whose file has gone and then
// attaches folder + fileBaseName + ".mdf" as databaseName when it is not registered.
QString AttachBatch(const QString& sqlDataFolder, const QString& databaseName, const QString& fileBaseName);

// Points the project connection at the LocalDB server, without a database. False
// for the other kinds and when the server cannot be reached (shown in a box).
bool OpenServerConnection();

// Attaches the data file on the server; false when the server or the batch failed.
bool AttachProjectDatabase(const QString& sqlDataFolder, const QString& databaseName, const QString& fileBaseName);

// "Connection Error\nCode = ..." as the attach path shows it.
QString ConnectionErrorText(const ado::ComError& error);
