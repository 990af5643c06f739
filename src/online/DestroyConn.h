#pragma once
// A second place in the user interface from which the match is ended, on any device: the
// service is asked to end the current match, and whatever it answers, networking shuts down.
#include "engine/Component.h"

namespace c3d::online {

class MyNetworkManager;

class DestroyConn final : public engine::Component {
public:
    MyNetworkManager* manager = nullptr;  // set in the scene

    void DestroyMatch();
    void OnMatchDestroy(bool success, const std::string& extendedInfo);
};

}  // namespace c3d::online
