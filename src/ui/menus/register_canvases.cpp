/*
 * Hands the menus of a loaded scene over to the menu manager. On start the object moves below the
 * manager, then each sortable canvas under it, inactive ones included, goes to MenuManager if it
 * is a GameMenu and to CanvasManagers if not. The subclass decides through ConflictResolution who
 * wins when a type is already taken. Default batches also note themselves in a static list, which
 * stays until ClearLoadedBatchTypes.
 */
#include "ui/menus/register_canvases.h"

#include "core/util/util.h"
#include "data/variants/data_variants.h"
#include "engine/base/log.h"
#include "engine/reflect/register.h"
#include "engine/ui/canvas.h"
#include "ui/menus/canvas_managers.h"
#include "ui/menus/menu_manager.h"

QUOR_ENUM(RegisterCanvases::BatchType, GameStart, Shared, MainMenu, Battle, Tutorial);

QUOR_REGISTER(RegisterCanvases) {
    QUOR_FIELDS(m_Batch);
}

QUOR_REGISTER(RegisterCanvasesABTest) {
    QUOR_FIELDS(m_Variant);
}

void RegisterCanvasesBase::Start() {
    // RegisterCanvases records its batch here, so the batch already counts as loaded when its
    // first menu is registered.
    OnStart();
    MoveUnderManager();
    for (const auto& canvas : GetComponentsInChildren<ISortableStack>(true)) {
        if (const auto menu = Cast<GameMenu>(canvas)) {
            MenuManager::Instance()->RegisterMenu(menu, ConflictResolution());
        } else {
            CanvasManagers::TryRegister(canvas, ConflictResolution());
        }
    }
}

void RegisterCanvasesBase::MoveUnderManager() {
    // The manager needs at least one child, since the first becomes the new parent.
    GetTransform()->SetParent(MenuManager::Instance()->GetTransform()->GetChild(0));
    // As a root canvas it followed the screen by itself; from now on its anchors have to.
    if (const auto canvas = GetComponent<engine::Canvas>()) {
        canvas->GetRectTransform()->FillParent();
        canvas->GetRectTransform()->SetLocalScale(Vector3(1));
    }
}

void RegisterCanvases::AddLoadedBatchType(BatchType batchType) {
    // Keeps a batch in the list once, however often it starts.
    if (!IsBatchTypeLoaded(batchType)) s_LoadedBatchTypes.push_back(batchType);
}

bool RegisterCanvases::IsBatchTypeLoaded(BatchType batchType) {
    return ContainsItem(s_LoadedBatchTypes, batchType);
}

void RegisterCanvases::ClearLoadedBatchTypes() {
    s_LoadedBatchTypes.clear();
}

void RegisterCanvasesABTest::OnAwake() {
    if (m_Variant == IDataVariants::Current()) return;
    if (!Core::Util::IsRelease()) LogDiscarded();
    // Immediate, so that Start never runs and none of these canvases replaces a default one. The
    // log has to come before it, because it reads the canvases.
    DestroyImmediate(GetSceneObject());
}

void RegisterCanvasesABTest::LogDiscarded() const {
    const auto canvases = GetComponentsInChildren<ISortableStack>(true);
    std::string list;
    for (const auto& canvas : canvases)
        list += Format("\n{0} ({1})", canvas->CanvasObject()->Name(), canvas->TypeName());
    engine::Log::Info(
        Format("[MenuManager] Menu loader '{0}' with {1} canvases(s) is being destroyed as {2} is not active{3}",
               Name(), canvases.size(), m_Variant, list));
}
