#pragma once
// Helpers shared by the drawing-database tests: running ezdxf and temporary files.
#include <QString>
#include <QStringList>

// Runs /usr/bin/python3 with a script and arguments; returns standard output and sets
// ok to whether it exited with 0.
QString runPython(const QStringList& arguments, bool* ok = nullptr, int timeoutMs = 600000);
// Whether python3 with ezdxf is available.
bool hasEzdxf();
// Path of a fixture next to the tests.
QString fixturePath(const QString& name);
