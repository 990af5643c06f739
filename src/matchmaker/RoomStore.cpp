/*
 * Gives each store error a fixed text; the strings are literals, so callers never free them.
 */
#include "matchmaker/RoomStore.h"

namespace matchmaker {

const char* Describe(StoreError error) {
    switch (error) {
        case StoreError::NotFound: return "no such match";
        case StoreError::Full: return "the match is full";
        case StoreError::Forbidden: return "the token does not belong to this match";
        case StoreError::TooMany: return "too many open matches";
        case StoreError::BadRequest: return "no such seat in this match";
        case StoreError::Unavailable: return "the room store is unavailable";
    }
    // Reached only by a value outside the enumerators; the switch has no default.
    return "?";
}

}  // namespace matchmaker
