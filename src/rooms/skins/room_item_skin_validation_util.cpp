#include "rooms/skins/room_item_skin_validation_util.h"

#include "core/logging/debug_util.h"
#include "core/logging/str.h"
#include "engine/base/containers.h"
#include "engine/scene/scene_object.h"
#include "fx/models/model_validation_info.h"
#include "rooms/skins/room_item_skin.h"
#include "rooms/traps/trap_model.h"

namespace RoomItemSkinValidationUtil {

bool IsInvalid(const SORoomItemSkin& skin, std::string& errorInfo) {
    std::string report;
    const auto addLine = [&report](std::string_view line) { report.append(line).append("\n"); };
    OrderedMap<const engine::SceneObject*, std::string> firstUser;
    for (const auto& [model, prefab] : skin.RoomItemModels()) {
        if (!prefab) {
            addLine(Concat(model->Name(), " has no referenced game object"));
            continue;
        }
        if (prefab->Name() == "Generic_NOT_SUPPORTED") continue;
        const auto [user, first] = firstUser.try_emplace(prefab.Get(), model->Name());
        if (!first) {
            addLine(
                Concat(prefab->Name(), " is already referenced in: ", user->second, " and also in: ", model->Name()));
        }
        if (!model->ValidationInfo()) {
            addLine(Concat(model->Name(), " has no Validation Info"));
            continue;
        }
        // TODO(fx/models): measure the template with `ModelUtility::GetInfo` and report, in front of the template's
        // name, the first of "VertexCount", "AlphaVertexCount" and "MaterialCount" that exceeds its budget.
        Core::DebugUtil::LogOnce("[RoomItemSkinValidationUtil] Art is not measured until the model utility exists");
    }
    errorInfo = report;
    return !errorInfo.empty();
}

} // namespace RoomItemSkinValidationUtil
