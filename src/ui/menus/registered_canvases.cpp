/*
 * Keeps one canvas for each type and settles what happens when a second one arrives. File picks
 * the key, looks for a living canvas under it, and on a conflict destroys either the newcomer or
 * the one it found, as the resolution says. Only a canvas that made it into the map gets
 * OnRegistered.
 */
#include "ui/menus/registered_canvases.h"

#include "core/logging/debug_util.h"
#include "engine/base/log.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "ui/menus/sort_order.h"

QUOR_ENUM(SortOrder, Bottom, Stack, Overlay, BottomOverlay, ResumeOverlay, PopupStack, TopOverlay, Tooltip, Tutorial,
          TutorialOverlay, TutorialHiglight, MiddleOverlay, NetworkOverlay, Loading, Top);

namespace {

const engine::Type& CheckedRegisterType(const IRegisterableCanvas& canvas) {
    const engine::Type& type = canvas.GetTypeToRegisterAs();
    if (canvas.GetType().IsA(type)) return type;
    Core::DebugUtil::DevException(Concat("MenuManager.RegisterMenu() Menu ", canvas.CanvasObject()->Name(),
                                         " is trying to register as Type ", type.Name(),
                                         " which it cannot be assigned to"));
    // Reached only if DevException returns. The canvas is then filed under its own class, a key
    // that surely fits it.
    return canvas.GetType();
}

} // namespace

void RegisteredCanvasesBase::DestroyAll() {
    // The map is emptied before the first Destroy, so the loop walks a list that nothing else can
    // change. Canvases that are already gone are skipped.
    for (const auto& [type, canvas] : std::exchange(m_Canvases, {})) {
        if (canvas) Destroy(canvas->CanvasObject());
    }
}

bool RegisteredCanvasesBase::File(const Ref<IRegisterableCanvas>& canvas, RegisterCanvasConflictResolution resolution) {
    const engine::Type& type = CheckedRegisterType(*canvas);
    if (const auto filed = FindCanvas(type)) {
        const std::string name = canvas->CanvasObject()->Name();
        if (resolution == RegisterCanvasConflictResolution::RejectIncoming) {
            engine::Log::Warning(
                Format("[MenuManager] Failed registering menu {0} to manager because it already contains type {1}",
                       name, canvas->TypeName()));
            DestroyImmediate(canvas->CanvasObject());
            return false;
        }
        engine::Log::Warning(Format("[MenuManager] Override registered {0} with incomming menu {1} of type {2}",
                                    filed->CanvasObject()->Name(), name, canvas->TypeName()));
        // Erased first, so that the assignment below adds a new entry at the end of the order
        // instead of taking over the old one's place.
        m_Canvases.erase(&type);
        DestroyImmediate(filed->CanvasObject());
    }
    m_Canvases[&type] = canvas;
    canvas->OnRegistered();
    return true;
}

Ref<IRegisterableCanvas> RegisteredCanvasesBase::FindCanvas(const engine::Type& type) const {
    // An entry can outlive its canvas. It then counts as not found, so File treats the type as
    // free and writes over the entry.
    const auto* canvas = FindValue(m_Canvases, &type);
    return canvas && *canvas ? *canvas : nullptr;
}
