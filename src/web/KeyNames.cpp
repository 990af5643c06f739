/*
 * Turns a browser key event into an engine key name by trying rules in order: letter, digit and
 * keypad-digit patterns, then a table of fixed names, then function keys by pattern. Only when the
 * place code is empty does the typed key count, and then just for Escape and single letters or
 * digits. Anything else gives an empty string.
 */
#include "web/KeyNames.h"

#include <array>
#include <cctype>
#include <utility>

namespace c3d::web {

namespace {
// KeyboardEvent.code -> SDL's key name, lower-cased.
constexpr std::array<std::pair<std::string_view, std::string_view>, 40> kCodes{{
    {"Escape", "escape"},       {"Space", "space"},           {"Enter", "return"},
    {"NumpadEnter", "keypad enter"}, {"Backspace", "backspace"}, {"Tab", "tab"},
    {"Delete", "delete"},       {"Insert", "insert"},         {"Home", "home"},
    {"End", "end"},             {"PageUp", "pageup"},         {"PageDown", "pagedown"},
    {"ArrowUp", "up"},          {"ArrowDown", "down"},        {"ArrowLeft", "left"},
    {"ArrowRight", "right"},    {"ShiftLeft", "left shift"},  {"ShiftRight", "right shift"},
    {"ControlLeft", "left ctrl"}, {"ControlRight", "right ctrl"}, {"AltLeft", "left alt"},
    {"AltRight", "right alt"},  {"MetaLeft", "left gui"},     {"MetaRight", "right gui"},
    {"CapsLock", "capslock"},   {"Minus", "-"},               {"Equal", "="},
    {"BracketLeft", "["},       {"BracketRight", "]"},        {"Backslash", "\\"},
    {"Semicolon", ";"},         {"Quote", "'"},               {"Backquote", "`"},
    {"Comma", ","},             {"Period", "."},              {"Slash", "/"},
    {"F1", "f1"},               {"F2", "f2"},                 {"F3", "f3"},
    {"F4", "f4"},
}};

// tolower is undefined for negative values, so each char goes through unsigned char first.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
}  // namespace

std::string EngineKeyName(std::string_view code, std::string_view key) {
    // "KeyA" -> "a", "Digit1" -> "1", "Numpad1" -> "keypad 1", "F5" -> "f5".
    if (code.size() == 4 && code.substr(0, 3) == "Key" && std::isupper(static_cast<unsigned char>(code[3])))
        return lower(code.substr(3));
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && std::isdigit(static_cast<unsigned char>(code[5])))
        return std::string(code.substr(5));
    // The exact length leaves codes such as "NumpadEnter" to the table below.
    if (code.size() == 7 && code.substr(0, 6) == "Numpad" && std::isdigit(static_cast<unsigned char>(code[6])))
        return "keypad " + std::string(code.substr(6));
    // The array's size must match its entries: a spare slot would be a pair of empty names, which
    // an empty code would match here before the fallbacks below are reached.
    for (const auto& [c, name] : kCodes)
        if (c == code) return std::string(name);
    // F1 to F4 are answered by the table; "F12" passes here as "f12".
    if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F' && std::isdigit(static_cast<unsigned char>(code[1])))
        return lower(code);
    // Phones' on-screen keyboards and some browsers leave `code` empty: the back key still
    // arrives as "Escape" in `key`.
    if (code.empty() && key == "Escape") return "escape";
    if (code.empty() && key.size() == 1 && std::isalnum(static_cast<unsigned char>(key[0]))) return lower(key);
    return {};
}

}  // namespace c3d::web
