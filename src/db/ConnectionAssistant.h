#pragma once
// The connection assistant: the LocalDB bootstrap and the connection dialog loop
// behind vxAssistenteConexao and vxEditarConexao.

// Unless alwaysShow, working settings end the loop at once. Otherwise the dialog is
// shown until its settings are saved and connect, or the user cancels; true when
// the settings work. A cancel after failed tries puts the earlier settings back.
bool RunConnectionDialog(bool alwaysShow);

// Installs and starts LocalDB when needed and attaches the shipped data file;
// true when the database was attached.
bool BootstrapLocalDb();
