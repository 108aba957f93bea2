#pragma once
// vxhost --copy-database FROM TO [--replace]: copies the project database that the
// settings file FROM names to the one that TO names.
#include <QStringList>

// arguments: what follows --copy-database. Returns the process exit status.
int runCopyDatabase(const QStringList& arguments);
