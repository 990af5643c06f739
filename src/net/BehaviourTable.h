#pragma once
// The class-wide tables of the session layer, filled once when the game's networked classes
// initialise: which command ids exist and which class's invoker reads each, and the behaviour
// names with their channels. Both ends must have the same behaviour table; a client whose
// table differs from the server's is refused at its hello (its digest differs).
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace net {

class NetObject;
class NetReader;

// Decodes a received command's argument from `reader` and runs the command on `target`.
using CommandInvoker = std::function<void(NetObject& target, NetReader& reader)>;

struct CommandEntry {
    std::string className;
    std::string name;  // for log lines
    CommandInvoker invoker;
};

class BehaviourTable {
public:
    // Registering the same id again replaces the entry (a class initialises once per run;
    // tests may do it again).
    static void RegisterCommand(std::uint32_t commandId, std::string className, std::string name,
                                CommandInvoker invoker);
    [[nodiscard]] static const CommandEntry* FindCommand(std::uint32_t commandId);

    static void RegisterBehaviour(std::string name, int channel);
    [[nodiscard]] static std::uint32_t Digest();
    [[nodiscard]] static const std::map<std::string, int>& Behaviours();

private:
    static std::map<std::uint32_t, CommandEntry>& commands();
    static std::map<std::string, int>& behaviours();
};

}  // namespace net
