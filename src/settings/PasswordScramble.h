#pragma once
// The stored form of the database password, shared with the product's other
// components: each UTF-16 unit combined by exclusive or with a repeated
// nine-digit key, written as decimal numbers each followed by "_VX__VX_".
// It hides the password from a glance; it does not protect it.
#include <QString>

QString ScramblePassword(const QString& plainPassword);
QString UnscramblePassword(const QString& stored);
