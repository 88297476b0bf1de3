/*
 * Builds a text report on a skin's model art and calls the skin invalid when any text was written.
 * One pass over the model dictionary tests the entries for art, for sharing, for a budget and for
 * its limits. A problem adds text and the pass goes on, so one run can list the problems of
 * several models.
 */
#include "rooms/skins/room_item_skin_validation_util.h"

#include "core/logging/debug_util.h"
#include "core/logging/str.h"
#include "engine/base/containers.h"
#include "engine/scene/scene_object.h"
#include "fx/models/model_utility.h"
#include "fx/models/model_validation_info.h"
#include "rooms/skins/room_item_skin.h"
#include "rooms/traps/trap_model.h"

namespace RoomItemSkinValidationUtil {

bool IsInvalid(const SORoomItemSkin& skin, std::string& errorInfo) {
    std::string report;
    const auto addLine = [&report](std::string_view line) { report.append(line).append("\n"); };
    // Keyed by the art's address, so two pieces of equal name stay apart; the value names the
    // first model seen with it.
    OrderedMap<const engine::SceneObject*, std::string> firstUser;
    for (const auto& [model, prefab] : skin.RoomItemModels()) {
        if (!prefab) {
            addLine(Concat(model->Name(), " has no referenced game object"));
            continue;
        }
        // Skipped ahead of the sharing test, so many models may use this piece without a line in
        // the report.
        if (prefab->Name() == "Generic_NOT_SUPPORTED") continue;
        const auto [user, first] = firstUser.try_emplace(prefab.Get(), model->Name());
        // Shared art is not skipped: it is still measured below, against this model's own budget.
        if (!first) {
            addLine(
                Concat(prefab->Name(), " is already referenced in: ", user->second, " and also in: ", model->Name()));
        }
        if (!model->ValidationInfo()) {
            addLine(Concat(model->Name(), " has no Validation Info"));
            continue;
        }
        const Validation::ModelInfo info = Validation::ModelUtility::GetInfo(*prefab);
        const ModelValidationInfo& budget = *model->ValidationInfo();
        const std::pair<std::string_view, std::pair<int32_t, int32_t>> limits[] = {
            {"VertexCount", {info.VertexCount, budget.MaxVertexCount()}},
            {"AlphaVertexCount", {info.AlphaVertexCount, budget.MaxTransparentCount()}},
            {"MaterialCount", {info.MaterialCount, budget.MaxMaterialCount()}},
        };
        for (const auto& [name, counts] : limits) {
            // A count equal to its limit passes: 500 / 500 adds nothing, 501 / 500 is reported.
            if (counts.first <= counts.second) continue;
            report.append(Concat(prefab->Name(), " \n", "   ", name, ": ", counts.first, " / ", counts.second, "\n\n"));
            break;
        }
    }
    errorInfo = report;
    return !errorInfo.empty();
}

} // namespace RoomItemSkinValidationUtil
