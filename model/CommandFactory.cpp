/*
 * Keeps one process-wide map from id to registration, which CreateCommand searches for the maker
 * it calls before it stamps the id on the new command.
 */
#include "model/CommandFactory.h"

#include "model/Command.h"

#include <map>
#include <new>

namespace {

// Function-local so that registrations from static initialisers of any file find it built.
std::map<int32_t, COMMAND_REGISTRATION>& Registry() {
    static std::map<int32_t, COMMAND_REGISTRATION> registry;
    return registry;
}

}  // namespace

bool RegisterCommand(const COMMAND_REGISTRATION& registration) {
    Registry()[registration.id] = registration;
    return true;
}

void UnregisterCommand(int32_t id) { Registry().erase(id); }

// The pointer leads into the map itself: registering the id again changes what it shows, and
// UnregisterCommand leaves it dangling.
const COMMAND_REGISTRATION* FindCommand(int32_t id) {
    auto found = Registry().find(id);
    return found == Registry().end() ? nullptr : &found->second;
}

std::vector<int32_t> RegisteredCommandIds() {
    std::vector<int32_t> ids;
    ids.reserve(Registry().size());
    for (const auto& [id, registration] : Registry())
        ids.push_back(id);
    return ids;
}

CCommand* CreateCommand(int32_t id, CDrawWnd* window) {
    const COMMAND_REGISTRATION* registration = FindCommand(id);
    if (!registration || !registration->make)
        return nullptr;
    CCommand* command = nullptr;
    try {
        // A null name becomes "", since a std::string must not be built from a null pointer.
        command = registration->make(window, registration->name ? registration->name : "");
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    if (command)
        command->SetCommandId(id);
    return command;
}
