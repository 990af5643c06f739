#pragma once
// A component that the session layer replicates: a scene object's part of a net::NetObject.
// The session manager makes one per player from its player template and hands it to the
// session; removing the object takes it out of the session at once.
#include "engine/Component.h"
#include "net/NetObject.h"
#include "net/Session.h"

namespace c3d::online {

class NetworkBehaviour : public engine::Component, public net::NetObject {
protected:
    void onDestroy() override {
        if (net::Session* s = session()) s->Forget(*this);
    }
};

}  // namespace c3d::online
