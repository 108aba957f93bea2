#pragma once
// The module of this add-in: registers its 47 callable functions.
#include "src/module/EntryPoint.h"

class CRADirOrirApp : public CCEntryPoint {
public:
    void RegisterFunctions() override;   // FunctionTable.cpp
    void UnloadCleanup() override {}
};
