#pragma once
// The two outside links of the menu, opened in the system browser through the platform layer
// (which hands only web addresses on, and starts no shell). The addresses live here and nowhere
// else.
#include <string_view>

#include "engine/Component.h"

namespace c3d::shell {

// The maker's page and the rating page. Searches, not pages of a particular account or app:
// they stay valid until the game has pages of its own.
inline constexpr std::string_view kMakerPageUrl = "https://www.facebook.com/search/top/?q=checkers%203d";
inline constexpr std::string_view kRatingUrl = "https://play.google.com/store/search?q=checkers%203d&c=apps";

class Links final : public engine::Component {
public:
    void facebook();  // the maker's social-network page
    void rate();      // the app store page to rate the game
};

}  // namespace c3d::shell
