/*
 * Builds the "[level] text" line in C++ and passes it with the level's number to JavaScript, where
 * 2 picks console.error, 1 console.warn and anything else console.info.
 */
#include "web/ConsoleSink.h"

#include <emscripten/emscripten.h>

#include <string>

namespace c3d::web {

namespace {
EM_JS(void, c3d_console, (int level, const char* text), {
    const line = UTF8ToString(text);
    if (level === 2) console.error(line);
    else if (level === 1) console.warn(line);
    else console.info(line);
});
}  // namespace

void ConsoleSink::write(const engine::LogLine& line) {
    const std::string text = "[" + std::string(engine::toString(line.level)) + "] " + line.text;
    c3d_console(static_cast<int>(line.level), text.c_str());
}

}  // namespace c3d::web
