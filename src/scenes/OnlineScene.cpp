// The scene "Online" (see OnlineScene.h).
#include "scenes/OnlineScene.h"

#include "board/Board.h"
#include "board/GameBoard.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "modes/PlayControls.h"
#include "net/Discovery.h"
#include "online/BoardFollower.h"
#include "online/DestroyConn.h"
#include "online/Instantiate.h"
#include "online/MyMatchmaking.h"
#include "online/MyNetworkManager.h"
#include "online/OnlineGame.h"
#include "online/OnlineOptions.h"
#include "online/OverrrideListen.h"
#include "online/SyncingVars.h"
#include "scenes/ModeSceneParts.h"
#include "scenes/PlayScene.h"
#include "scenes/ShellSceneParts.h"

namespace c3d::scenes {

using namespace shellparts;

namespace {

// Dim grey for the captions, so that the buttons stand out from the labels around them.
constexpr glm::vec4 kSubtle{0.78f, 0.78f, 0.82f, 1.0f};
constexpr glm::vec4 kNoticeColor{1.0f, 0.82f, 0.45f, 1.0f};

// The twenty-four men of a new game under one object, hidden: the template of the piece sets.
engine::GameObject& PieceSetTemplate(engine::Scene& scene) {
    engine::GameObject& set = scene.CreateObject("PawnsMultiTemplate");
    // Men stand where column plus row is even, and rows 3 and 4 stay empty. Column 1, row 1 adds
    // up to 2 and gets a WhitePawn; column 3, row 3 is even too but lies in the gap; column 5, row
    // 5 gets a BlackPawn. That makes twelve men a side.
    for (int c = 0; c < 8; ++c) {
        for (int r = 0; r < 8; ++r) {
            if ((c + r) % 2 != 0 || (r > 2 && r < 5)) continue;
            engine::GameObject& man = MakePiece(scene, r <= 2 ? "WhitePawn" : "BlackPawn",
                                                {static_cast<float>(c), GameBoard::kManHeight, static_cast<float>(r)});
            man.transform().setParent(&set.transform(), true);
        }
    }
    set.SetActive(false);
    return set;
}

// Takes null, so the result of a lookup by name can be passed in unchecked.
void Hide(engine::GameObject* object) {
    if (object) object->SetActive(false);
}

}  // namespace

OnlineScene BuildOnlineScene(engine::Scene& scene, int backSlot) {
    OnlineScene out;
    engine::Engine& engine = scene.engine();
    // Resolved once, so that the session manager, the discovery and the menu text all work from
    // the same values.
    const online::ResolvedOnline where = online::ResolveOnline(engine.settings());

    PlaySceneOptions options;
    // An empty list is not the same as no list: with pieces unset, BuildPlayScene would create a
    // GameBoard that places the standard start, and the men would stand on the board twice.
    options.pieces = std::vector<PieceSpec>{};  // the piece set below brings the men
    PlayScene play = BuildPlayScene(scene, options);
    parts::HideWinsBox(scene);
    // A game between two devices is not restarted or resigned from one of them: it is left.
    if (play.controls) Hide(&play.controls->gameObject());
    Hide(scene.FindIncludingInactive("ExitRestart"));
    // Only the words change; the board keeps using its two result objects. The text names the
    // winning side, so it reads right on both devices whichever side the player there has.
    if (auto* t = play.board->LevelComplete->GetComponent<engine::Text>()) t->text = "White wins";
    if (auto* t = play.board->LevelFailed->GetComponent<engine::Text>()) t->text = "Black wins";

    // The pieces: a copy of the hidden template, named "PawnsMulti".
    engine::GameObject& pieceTemplate = PieceSetTemplate(scene);
    auto& instantiate = scene.CreateObject("Instantiate").AddComponent<online::Instantiate>();
    // Must be set before the respawn call below, which copies from this template.
    instantiate.g_multiPawns = &pieceTemplate;
    (void)instantiate.RespawnMultiPawns();

    // The player template: one copy per player, made by the session manager.
    engine::GameObject& player = scene.CreateObject("NetworkPlayer");
    player.AddComponent<online::SyncingVars>();
    player.SetActive(false);

    engine::GameObject& networking = scene.CreateObject("NetworkManager");
    auto& manager = networking.AddComponent<online::MyNetworkManager>();
    manager.playerPrefab = &player;
    // The cast keeps the low 16 bits, so the port has to be within 0 to 65535 already; 65536 would
    // become 0.
    manager.networkPort = static_cast<std::uint16_t>(where.gamePort);
    manager.matchmakerAddress = where.matchmaker;
    // The same value goes to OnlineGame further down; keep the two equal, or the session and the
    // game would work with different grace times.
    manager.sessionConfig.graceSeconds = where.graceSeconds;
    auto& matchmaking = networking.AddComponent<online::MyMatchmaking>();
    auto& discovery = networking.AddComponent<online::OverrrideListen>();
    discovery.manager = &manager;
    discovery.broadcastPort = static_cast<std::uint16_t>(where.lanPort);
    discovery.broadcastAddress = where.lanBroadcast;
    discovery.tag = where.lanTag;

    auto& follower = scene.CreateObject("BoardFollower").AddComponent<online::BoardFollower>();
    follower.manager = &manager;
    // This is the hidden template, not the copy that was just put on the board.
    follower.pieceSet = &pieceTemplate;

    // --- the online menu ----------------------------------------------------------------------
    engine::GameObject& menu = Screen(scene, "OnlineMenu", nullptr, false);
    // On the right: the play scene's score boxes and Menu button keep the left-hand side.
    const engine::UiRect card{0.62f, 0.13f, 0.34f, 0.78f};
    engine::GameObject& c = Card(scene, "OnlineCard", card, "Online", &menu);
    const float x = card.x + 0.02f;
    const float w = card.w - 0.04f;
    // Running top edge of the next widget, in fractions of the screen. It starts at 0.13 + 0.07 =
    // 0.20, and each block below adds its own height and gap, so a new row only has to advance y
    // to push the later ones down.
    float y = card.y + 0.07f;
    constexpr float kRow = 0.066f;
    constexpr float kButtonH = 0.056f;
    // The text is fixed when the scene is built. An empty address changes only this line; the
    // buttons below are created either way.
    Caption(scene, "ServiceLine", {x, y, w, 0.035f},
            where.matchmaker.empty() ? "No matchmaking service configured" : "Matchmaking: " + where.matchmaker, &c,
            0.85f, engine::TextAlign::Left, kSubtle);
    y += 0.045f;
    // Created ahead of the buttons because their handlers capture it by reference. Its own
    // pointers are filled in at the end of this function, before a press can reach it.
    auto& game = scene.CreateObject("OnlineGame").AddComponent<online::OnlineGame>();
    engine::Button& random = MenuButton(scene, "RandomGameButton", {x, y, w, kButtonH}, "Random game",
                                        [&game] { game.RandomGame(); }, &c);
    y += kRow + 0.01f;
    Caption(scene, "RoomLabel", {x, y, w, 0.035f}, "A friend's room", &c, 0.85f, engine::TextAlign::Left, kSubtle);
    y += 0.04f;
    engine::InputField& room = NameField(scene, "serverName", {x, y, w, 0.055f}, "Room name", &c);
    room.characterLimit = 32;
    y += kRow;
    engine::Button& friendGame = MenuButton(scene, "FriendGameButton", {x, y, w, kButtonH}, "Play with a friend",
                                            [&game] { game.FriendGame(); }, &c);
    y += kRow + 0.025f;
    Caption(scene, "LanLabel", {x, y, w, 0.035f}, "On this network", &c, 0.85f, engine::TextAlign::Left, kSubtle);
    y += 0.04f;
    engine::Button& lanHost = MenuButton(scene, "LanHostButton", {x, y, w, kButtonH}, "Host on this network",
                                         [&game] { game.HostOnThisNetwork(); }, &c);
    y += kRow;
    engine::Button& lanJoin = MenuButton(scene, "LanJoinButton", {x, y, w, kButtonH}, "Join on this network",
                                         [&game] { game.JoinOnThisNetwork(); }, &c);
    y += kRow + 0.015f;
    engine::Button& resume = MenuButton(scene, "ResumeButton", {x, y, w, kButtonH}, "Resume the game",
                                        [&game] { game.Resume(); }, &c);
    resume.gameObject().SetActive(false);
    // Placed from the card's bottom edge, not from y: it starts at 0.13 + 0.78 - 0.075 = 0.835.
    // Resume ends at 0.761, which leaves room for one more row of 0.066.
    MenuButton(scene, "OnlineBack", {x, card.y + card.h - 0.075f, w * 0.4f, kButtonH}, "Back", [&game] { game.Back(); },
               &c);
    // Belongs to the menu, not to the card, since it sits just below the card at 0.92.
    engine::Text& notice = Caption(scene, "OnlineNotice", {card.x, card.y + card.h + 0.01f, 0.6f, 0.04f}, "", &menu,
                                   1.0f, engine::TextAlign::Left, kNoticeColor);

    // --- in a match ----------------------------------------------------------------------------
    engine::GameObject& hud = scene.CreateObject("OnlineHud");
    engine::Text& status = parts::Label(scene, "OnlineStatus", {0.27f, 0.10f, 0.46f, 0.05f}, "", 1.3f,
                                        {1.0f, 0.9f, 0.6f, 1.0f}, &hud);
    // Takes the place of the Resign button, which was hidden with the other play controls above.
    parts::ButtonAt(scene, "LeaveButton", kResignRect, "Leave", [&game] { game.Leave(); }, &hud);
    hud.SetActive(false);

    // The end panel ends the match from its own button, on either device.
    auto& destroyConn = play.winPanel->AddComponent<online::DestroyConn>();
    destroyConn.manager = &manager;
    // The button is a child of the end panel, so the search has to include inactive objects.
    if (engine::GameObject* again = scene.FindIncludingInactive("PlayAgain"))
        if (auto* b = again->GetComponent<engine::Button>()) {
            b->label = "End game";
            // BuildPlayScene gave this button a listener that restarts the scene. Without the
            // clear, a press would restart as well as end the match.
            b->onClick.clear();
            b->AddListener([&destroyConn] { destroyConn.DestroyMatch(); });
        }

    // Matchmaking gets the object that holds the room name field, not the InputField itself.
    matchmaking.serverName = &room.gameObject();
    game.manager = &manager;
    game.matchmaking = &matchmaking;
    game.discovery = &discovery;
    game.board = play.board;
    game.menu = &menu;
    game.hud = &hud;
    game.status = &status;
    game.notice = &notice;
    game.randomButton = &random;
    game.friendButton = &friendGame;
    game.lanHostButton = &lanHost;
    game.lanJoinButton = &lanJoin;
    game.resumeButton = &resume;
    game.camera = play.camera;
    game.graceSeconds = where.graceSeconds;
    // backSlot is captured by value because the parameter is gone by the time the player presses
    // Back; the engine is captured by reference and has to outlive the scene.
    game.backToMenu = [&engine, backSlot] { engine.LoadScene(backSlot); };

    // Plain pointers to components that belong to the scene; they are valid only as long as it is.
    out.manager = &manager;
    out.matchmaking = &matchmaking;
    out.game = &game;
    return out;
}

}  // namespace c3d::scenes
