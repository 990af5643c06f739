#pragma once
// Scene content the shell's screens share: the menus' 3D backdrop, titles, cards, buttons that
// click, name fields and the exit panel. Internal to the scene builders.
//
// Layering (sortOrder): cards 10, their content 12, the exit panel 40–42 (above the play scene's
// end panel at 20–22); the advert placeholders draw above everything (90 and up).
#include <functional>
#include <string>

#include "engine/Math.h"
#include "engine/Ui.h"

namespace engine {
class Camera;
class GameObject;
class Scene;
}  // namespace engine

namespace c3d::shell {
class Exit;
class MainManu;
}  // namespace c3d::shell

namespace c3d::scenes::shellparts {

inline constexpr int kCardOrder = 10;
inline constexpr int kContentOrder = 12;
inline constexpr int kExitOrder = 40;

// A camera, a light and a board with a few men in mid-game. Menus: seen from White's side, the
// board stands to the right of the screen's centre, so that menus on the left leave it in view.
// Splash: the board fills the lower part of the screen, below the title.
enum class BackdropView { Menu, Splash };
// The camera carries the player's brightness (Brightness1); returns it.
engine::Camera& Backdrop(engine::Scene& scene, BackdropView view = BackdropView::Menu);

// A full-screen container for one menu screen (an animated Menu when `animated`): its children
// are the screen's widgets. The container itself draws nothing and takes no presses.
engine::GameObject& Screen(engine::Scene& scene, const std::string& name, engine::GameObject* parent = nullptr,
                           bool animated = true);
engine::GameObject& Card(engine::Scene& scene, const std::string& name, engine::UiRect rect, std::string title,
                         engine::GameObject* parent, int sortOrder = kCardOrder);
engine::Text& Caption(engine::Scene& scene, const std::string& name, engine::UiRect rect, std::string text,
                      engine::GameObject* parent, float scale = 1.0f, engine::TextAlign align = engine::TextAlign::Left,
                      glm::vec4 color = glm::vec4(1.0f), int sortOrder = kContentOrder);
// A button that plays the menu's click (on "Management") before its action.
engine::Button& MenuButton(engine::Scene& scene, const std::string& name, engine::UiRect rect, std::string label,
                           std::function<void()> onClick, engine::GameObject* parent, int sortOrder = kContentOrder);
engine::InputField& NameField(engine::Scene& scene, const std::string& name, engine::UiRect rect,
                              std::string placeholder, engine::GameObject* parent);
// The object "Management" with the audio source of the menu's sounds.
engine::GameObject& MenuSounds(engine::Scene& scene);
// The object that carries the scene's navigation (MainManu).
shell::MainManu& Navigation(engine::Scene& scene);

enum class ExitKind {
    MainMenu,  // "Quit Checkers 3D?": quit, no (going to the menu would be going nowhere)
    Screen,    // a menu screen: main menu, quit, no
    Play,      // a game: keep playing, restart, main menu, quit (never an advert)
};
// The exit panel and its controller ("Exit" object, panel "ExitPanel", buttons "ExitNo",
// "ExitYes", "ExitQuit", "ExitRestart"). The back key shows it in every kind.
// `restart` (Play only): what "Restart" does; none: the navigation's Restart.
shell::Exit& ExitPanel(engine::Scene& scene, ExitKind kind, shell::MainManu* navigation = nullptr,
                       std::function<void()> restart = {});

}  // namespace c3d::scenes::shellparts
