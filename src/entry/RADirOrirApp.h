#pragma once
// The module of this add-in: registers its 47 callable functions.
#include "src/entry/EntryPoint.h"

class CRADirOrirApp : public CCEntryPoint {
public:
    void RegisterFunctions() override;   // the function table, then a waiting service pack
    void UnloadCleanup() override {}
};
