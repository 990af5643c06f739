#pragma once
// The scene "Online": a game against a remote player, built on the shared play scene.
//   online menu  "OnlineMenu" with "RandomGameButton", the room name field "serverName",
//                "FriendGameButton", "LanHostButton", "LanJoinButton", "ResumeButton",
//                "OnlineBack" (to the main menu) and the notice line "OnlineNotice"
//   in a match   "OnlineHud" with the status line "OnlineStatus" and "LeaveButton"; the end
//                panel's button ("PlayAgain") reads "End game" and ends the match (DestroyConn)
//   objects      "NetworkManager" (MyNetworkManager, MyMatchmaking, OverrrideListen), the
//                player template "NetworkPlayer" (SyncingVars), the piece set "PawnsMulti" made
//                from its hidden template "PawnsMultiTemplate" by "Instantiate", "BoardFollower",
//                "OnlineGame"
// Where it reaches out to comes from online/OnlineOptions.h (command line, then settings).
namespace engine {
class Scene;
}

namespace c3d::online {
class MyMatchmaking;
class MyNetworkManager;
class OnlineGame;
}  // namespace c3d::online

namespace c3d::scenes {

struct OnlineScene {
    online::MyNetworkManager* manager = nullptr;
    online::MyMatchmaking* matchmaking = nullptr;
    online::OnlineGame* game = nullptr;
};
// backSlot: the scene the menu's Back goes to.
OnlineScene BuildOnlineScene(engine::Scene& scene, int backSlot);

}  // namespace c3d::scenes
