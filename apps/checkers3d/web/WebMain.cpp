// checkers3d as a web page: the engine and every one-device scene in WebAssembly, drawn with
// WebGL 2 on the page's canvas (web/WebSession.h). The page (index.html with
// web/page/checkers3d-page.js) reaches the game through the functions below, which its
// `window.checkers3d` object wraps for scripts and tests.
//
// The start scene is the game's, or the one the address names: index.html?scene=Local.
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "GameSetup.h"
#include "SceneDump.h"
#include "engine/DataFolder.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/StorageSettingsStore.h"
#include "scenes/SceneNames.h"
#include "scenes/SceneSlots.h"
#include "scenes/SceneTable.h"
#include "web/BrowserStorage.h"
#include "web/ConsoleSink.h"
#include "web/WebSession.h"

namespace {

// The page mounts its lasting file system here before the program starts (results files).
constexpr const char* kDataFolder = "/checkers3d";
// The game's own data (levels), packed into checkers3d.data by the build.
constexpr const char* kGameData = "/checkers3d-data";

EM_JS(char*, c3d_page_scene_param, (), {
    const v = new URLSearchParams(location.search).get("scene");
    if (v === null) return 0;
    const n = lengthBytesUTF8(v) + 1;
    const p = _malloc(n);
    stringToUTF8(v, p, n);
    return p;
});

EM_JS(void, c3d_page_fail, (const char* text), {
    if (globalThis.c3dPage) c3dPage.message("error", UTF8ToString(text));
});

// The running game of this page: made once in main, alive until the page closes.
struct Game {
    c3d::app::DumpLog dumpLog;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<c3d::web::WebSession> session;
    std::string answer;  // the text the last call below handed to the page
};
Game* g_game = nullptr;

std::optional<std::string> SceneParam() {
    char* p = c3d_page_scene_param();
    if (!p) return std::nullopt;
    std::string s(p);
    std::free(p);
    return s;
}

const char* Answer(std::string text) {
    g_game->answer = std::move(text);
    return g_game->answer.c_str();
}

}  // namespace

extern "C" {

// The headless runner's dump object (docs/headless.md) as JSON text; `tag` empty for every
// object. Hands out the log lines since the previous dump.
EMSCRIPTEN_KEEPALIVE const char* c3d_dump(const char* tag) {
    if (!g_game) return "null";
    return Answer(c3d::app::SceneDump(*g_game->engine, tag ? tag : "", g_game->dumpLog.Take()).dump());
}

// A person's action on a widget's element (web/UiSnapshot.h); 1 when applied.
EMSCRIPTEN_KEEPALIVE int c3d_ui_event(const char* id, const char* event, const char* value) {
    if (!g_game || !g_game->session) return 0;
    return g_game->session->UiEvent(id, event, value ? value : "") ? 1 : 0;
}

// Where world point (x, y, z) shows on the page: "[x,y]" in CSS pixels, or "null".
EMSCRIPTEN_KEEPALIVE const char* c3d_page_point(float x, float y, float z) {
    if (!g_game || !g_game->session) return "null";
    const auto p = g_game->session->PagePoint({x, y, z});
    if (!p) return "null";
    return Answer(nlohmann::json::array({p->x, p->y}).dump());
}

// Frame counts and timings (web/WebSession.h) as JSON text.
EMSCRIPTEN_KEEPALIVE const char* c3d_stats() {
    if (!g_game || !g_game->session) return "null";
    return Answer(g_game->session->Stats().dump());
}

}  // extern "C"

int main() {
    engine::Log::AddSink(std::make_shared<c3d::web::ConsoleSink>());
    setenv("CHECKERS3D_DATA_DIR", kGameData, 1);  // where shell/GameData.h looks first
    g_game = new Game();  // lives as long as the page: the browser runs its frames
    if (const engine::FileResult made = engine::createDataFolder(kDataFolder); !made)
        engine::Log::Error(std::string("data folder ") + kDataFolder + ": " + made.error);
    g_game->engine = std::make_unique<engine::Engine>(
        std::make_unique<engine::StorageSettingsStore>(c3d::web::OpenBrowserStorage()), kDataFolder);
    engine::Engine& engine = *g_game->engine;
    c3d::app::SetUpGame(engine);
    // Online play speaks UDP, which a page cannot: its menu button says so.
    engine.registry().SetUnavailable(c3d::scenes::kOnline, "not in the browser");

    int slot = c3d::scenes::StartSlot();
    if (const auto asked = SceneParam()) {
        if (const auto found = c3d::scenes::FindSceneSlot(engine.registry(), *asked)) slot = *found;
        else engine::Log::Warning("scene=" + *asked + ": no such scene; starting with the game's first scene");
    }
    std::string error;
    c3d::web::WebOptions options;
    options.offeredFiles = {"wyniki.csv", "games/"};  // the trials' results, the last saved game
    g_game->session = c3d::web::WebSession::Open(engine, options, &error);
    if (!g_game->session) {
        engine::Log::Error("cannot start: " + error);
        c3d_page_fail(("Checkers 3D cannot start here: " + error + ".").c_str());
        return 1;
    }
    if (!engine.LoadSceneNow(slot)) {
        c3d_page_fail("Checkers 3D has no scene to start with.");
        return 1;
    }
    g_game->session->Start();
    return 0;
}
