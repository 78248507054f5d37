#pragma once
// The command factory: a registry of the command classes by command id. Each command class
// registers, from its own file, the ids it serves with the text name each id starts it under
// (keyword first, option words after single blanks; a leading "@" marks a transparent command):
//
//     static const bool registered = RegisterCommandClass<CLineCommand>("CLineCommand", {
//         {12560, "LINE SINGLE"}, {12570, "LINE DOUBLE"}});
//
// CreateCommand is the only place that turns an id into a command; an id nobody registered
// makes no command, so ids of commands not built yet simply do nothing.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

class CCommand;
class CDrawWnd;

using CommandMaker = CCommand* (*)(CDrawWnd* window, const std::string& name);

struct COMMAND_REGISTRATION {
    int32_t id = 0;
    const char* name = nullptr;
    const char* className = nullptr;
    CommandMaker make = nullptr;
};

// Registers one id (a later registration of the same id replaces the earlier one). Returns
// true, so that a static initialiser can call it.
bool RegisterCommand(const COMMAND_REGISTRATION& registration);
// Forgets an id (tests that register their own commands).
void UnregisterCommand(int32_t id);
// The registration of an id, or null.
const COMMAND_REGISTRATION* FindCommand(int32_t id);
// Every registered id, ascending.
std::vector<int32_t> RegisteredCommandIds();

// A new command for the id on the window, named as registered, its command id set; null for
// an id without a class. The caller owns the command.
CCommand* CreateCommand(int32_t id, CDrawWnd* window);

struct COMMAND_ID_NAME {
    int32_t id;
    const char* name;
};

// Registers every (id, name) pair for class T, which has the constructor (CDrawWnd*, name).
template <class T>
bool RegisterCommandClass(const char* className, std::initializer_list<COMMAND_ID_NAME> ids) {
    for (const COMMAND_ID_NAME& entry : ids)
        RegisterCommand({entry.id, entry.name, className,
                         [](CDrawWnd* window, const std::string& name) -> CCommand* {
                             return new T(window, name);
                         }});
    return true;
}
