/*
 * A depth counter lets only the outermost ModuleCommand take a new nonzero number, which nested
 * ones share until the outermost is destroyed.
 */
#include "src/module/ModuleCommand.h"

namespace {

int g_depth = 0;
unsigned g_lastCommand = 0;
unsigned g_current = 0;

}  // namespace

ModuleCommand::ModuleCommand()
{
    if (g_depth++ == 0) {
        if (++g_lastCommand == 0)
            ++g_lastCommand;  // 0 stays "no command"
        g_current = g_lastCommand;
    }
}

ModuleCommand::~ModuleCommand()
{
    if (--g_depth == 0)
        g_current = 0;
}

unsigned CurrentCommand() { return g_current; }
