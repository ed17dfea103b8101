/*
 * Gives scenes and places their texts, and scenes their place. Both scene tables expand from
 * VORN_SCENES, the list that also makes SceneId, so an id's value is its index and reordering the
 * list keeps them in step.
 */
#include "game/scene_id.h"

#include <array>

namespace vorn::game {

std::string_view scene_name(SceneId scene) {
    static constexpr std::array names = {
#define VORN_SCENE_NAME(name, place) std::string_view(#name),
        VORN_SCENES(VORN_SCENE_NAME)
#undef VORN_SCENE_NAME
    };
    // at() throws std::out_of_range for a value outside the enumeration.
    return names.at(static_cast<std::size_t>(scene));
}

Place place_of(SceneId scene) {
    static constexpr std::array places = {
#define VORN_SCENE_PLACE(name, place) Place::place,
        VORN_SCENES(VORN_SCENE_PLACE)
#undef VORN_SCENE_PLACE
    };
    return places.at(static_cast<std::size_t>(scene));
}

std::string_view place_name(Place place) {
    switch (place) {
        case Place::start:
            return "at the start";
        case Place::desert:
            return "in the desert";
        case Place::arena:
            return "in the arena";
        case Place::mountain:
            return "in the mountain";
        case Place::castle:
            return "in the castle";
        case Place::hut:
            return "in the hut";
    }
    // Reached only by a value that is no enumerator; without a default, compilers can warn about a
    // place left out above.
    return {};
}

}  // namespace vorn::game
