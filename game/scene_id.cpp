#include "game/scene_id.h"

#include <array>

namespace vorn::game {

std::string_view scene_name(SceneId scene) {
    static constexpr std::array names = {
#define VORN_SCENE_NAME(name) std::string_view(#name),
        VORN_SCENES(VORN_SCENE_NAME)
#undef VORN_SCENE_NAME
    };
    return names.at(static_cast<std::size_t>(scene));
}

}  // namespace vorn::game
