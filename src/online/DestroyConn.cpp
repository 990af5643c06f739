/*
 * Ends the match in two steps: DestroyMatch sends the request, and OnMatchDestroy, run with the
 * answer, clears the local state.
 */
#include "online/DestroyConn.h"

#include "board/Game.h"
#include "engine/Log.h"
#include "online/MyNetworkManager.h"
#include "online/NetworkMatch.h"

namespace c3d::online {

void DestroyConn::DestroyMatch() {
    if (!manager) return;
    manager->StartMatchMaker();
    auto done = [this](bool ok, const std::string& info) { OnMatchDestroy(ok, info); };
    // With no match to end, done is still handed on, so the shutdown in OnMatchDestroy is not
    // skipped.
    if (!manager->matchInfo) return manager->matchMaker->FailLater(done, "no match at the service");
    manager->matchMaker->DestroyMatch(manager->matchInfo->networkId, manager->matchInfo->token, done);
}

void DestroyConn::OnMatchDestroy(bool, const std::string&) {
    if (manager) {
        manager->matchInfo.reset();
        manager->StopMatchMaker();
    }
    MyNetworkManager::Shutdown();
    Game::s_player = "White";
    engine::Log::Info("Koniec meczu");
}

}  // namespace c3d::online
