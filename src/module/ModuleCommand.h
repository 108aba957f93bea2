#pragma once
// One command: a call of a module function by the host, counted from the
// outermost call (a handler that calls back into the interpreter may reach
// another module function; that call belongs to the same command). Notices
// that must reach the user once per command (the project database cannot be
// reached, a database error) count against the current command.

class ModuleCommand {
public:
    ModuleCommand();
    ~ModuleCommand();
    ModuleCommand(const ModuleCommand&) = delete;
    ModuleCommand& operator=(const ModuleCommand&) = delete;
};

// Changes with every outermost command; 0 while no command runs (a handler
// called directly, as tests do): then every notice stands on its own.
unsigned CurrentCommand();
