#pragma once
// Numbered, per-language message texts from the catalogue files in program/.
#include <QString>

QString MessageText(const QString& catalogueKey, const QString& id);
QString UtilMessage(int number);   // MessageText("VXUTIL", number)
