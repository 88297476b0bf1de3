/*
 * Loads a stage and a model for the context on top of a stack, stands the model on the stage and
 * has the stage's camera draw into a texture for the context's image. Push, and a Pop that
 * uncovers another context, start one outer task, Load, which runs LoadStage and LoadModel side by
 * side and then sets up the texture. Those two report failure by leaving their instance empty, and
 * Load answers by clearing the whole viewer. Successive loads share handles, instances and
 * texture, so a running load is stopped before the next begins.
 */
#include "fx/models/model_viewer.h"

#include <algorithm>

#include "content/bundles/content_abm.h"
#include "content/sprites/sprite_manager.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/screen.h"
#include "engine/gfx/texture.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/rect_transform.h"
#include "fx/models/model_viewer_behaviours.h"
#include "fx/models/model_viewer_context.h"
#include "ui/menus/menu_manager.h"

namespace {

constexpr int LowResolutionTextureSize = 1024;
constexpr int TextureSize = 1280;

// Checks the scene object as well as the reference, since callers go on to use both.
bool IsShown(const Ref<engine::Behaviour>& instance) {
    return instance && instance->GetSceneObject();
}

} // namespace

std::string IModelViewerContext::ToString() const {
    return Concat("ModelAssetName: ", ModelAssetName(), "\nStageAssetName: ", StageAssetName());
}

void ModelViewer::OnCreate() {
    engine::Log::Info("[ModelViewer] Create");
    m_Stack.clear();
}

void ModelViewer::OnDestroy() {
    engine::Log::Info("[ModelViewer] Destroy");
    CleanUp();
}

// The previous top gets no OnUnload here; it is loaded again when a pop brings it back to the top.
// Validation comes before the load and the push, so a throw leaves stack and display as they were.
void ModelViewer::Push(const Ref<IModelViewerContext>& context, const Core::TaskManager::Callback& onComplete) {
    engine::Log::Info(Format("[ModelViewer] Push stack count: {0}\ncontext: {1} ", m_Stack.size() + 1,
                             context ? context->ToString() : "null"));
    ValidateContext(context);
    LoadStageAndModel(context, onComplete);
    m_Stack.push_back(context);
}

void ModelViewer::Pop(const Ref<IModelViewerContext>& context) {
    const std::string text = context ? context->ToString() : "null";
    if (m_Stack.empty())
        return engine::Log::Warning(Format("[ModelViewer] Tried popping an empty Stack. context:\n{0}", text));
    const auto found = std::ranges::find(m_Stack, context);
    // A null context ends here with the warning, because ValidateContext keeps null off the stack;
    // the call to OnUnload below relies on that.
    if (found == m_Stack.end()) {
        return engine::Log::Warning(
            Format("[ModelViewer] Couldn't pop context, it's not on the stack. context:\n{0}", text));
    }
    // Worked out before the erase, which invalidates the iterator. With A, B and C pushed, popping
    // B just shortens the stack, since C is still the one shown, while popping C unloads it and
    // loads B.
    const bool wasTop = found == m_Stack.end() - 1;
    m_Stack.erase(found);
    engine::Log::Info(Format("[ModelViewer] Pop stack count: {0}", m_Stack.size()));
    if (!wasTop) return;
    context->OnUnload();
    if (m_Stack.empty()) return CleanUp();
    LoadStageAndModel(m_Stack.back(), nullptr);
}

Ref<IModelViewerContext> ModelViewer::Peek() const {
    return m_Stack.empty() ? nullptr : m_Stack.back();
}

int ModelViewer::GetRenderTextureMaxSize() {
    return SpriteManager::UseLowResTextures() ? LowResolutionTextureSize : TextureSize;
}

bool ModelViewer::TryGetShadowDrawDistance(float& distance) {
    distance = -1;
    const auto viewer = Director::Get<ModelViewer>();
    if (!viewer || !IsShown(viewer->m_StageInstance)) return false;
    distance = viewer->m_StageInstance->ShadowDrawDistance();
    return true;
}

void ModelViewer::ValidateContext(const Ref<IModelViewerContext>& context) {
    if (!context) throw engine::ArgumentException("context");
    if (context->ModelAssetName().empty()) {
        throw engine::ArgumentException(
            "IModelViewerContext does has neither ModelAssetName nor ModelAssetNameHiRes assigned");
    }
    if (context->StageAssetName().empty()) {
        throw engine::ArgumentException("IModelViewerContext does not have StageAssetName assigned");
    }
}

// Scales UI units by screen width over canvas width, then shrinks to the cap with the aspect ratio
// kept. A screen 2560 wide and a canvas 1280 wide give a factor of 2, so 800 x 400 becomes 1600 x
// 800, and the cap of 1280 makes that 1280 x 640. Without a canvas width above zero the size is
// taken as pixels.
Vector2Int ModelViewer::GetRenderTextureSize(int width, int height) const {
    if (MenuManager::Exists()) {
        const Ref<engine::Canvas>& canvas = MenuManager::Instance()->MainCanvas();
        const float canvasWidth = canvas ? canvas->GetRectTransform()->GetRect().width : 0;
        if (canvasWidth > 0) {
            const float factor = static_cast<float>(engine::Screen::Width()) / canvasWidth;
            width = engine::FloorToInt(factor * static_cast<float>(width));
            height = engine::FloorToInt(factor * static_cast<float>(height));
        }
    }
    const int most = GetRenderTextureMaxSize();
    if (width <= most && height <= most) return {width, height};
    if (width > height) return {most, static_cast<int>(static_cast<float>(height) / static_cast<float>(width) * most)};
    if (height > width) return {static_cast<int>(static_cast<float>(width) / static_cast<float>(height) * most), most};
    return {most, most};
}

void ModelViewer::LoadStageAndModel(const Ref<IModelViewerContext>& context,
                                    const Core::TaskManager::Callback& onComplete) {
    engine::Log::Info("[ModelViewer] Load context: " + context->ToString());
    if (IsLoading()) {
        engine::Log::Warning("[ModelViewer] Is already loading");
        // Stops the old tasks, which would otherwise go on writing the same handles and instances
        // as the new ones. What they had loaded so far stays for LoadStage and LoadModel to reuse
        // or unload.
        CleanUpLoading();
    }
    m_LoadingTask = Core::TaskManager::Instance()->CreateTask(Load(context));
    m_LoadingTask->Start(onComplete);
}

// Takes the context by value, as do the two loads below, because the coroutine outlives the call
// and the caller's reference may point into m_Stack.
Routine ModelViewer::Load(Ref<IModelViewerContext> context) {
    if (const auto image = context->RawImage(); image && context->AllowRawImageControl()) {
        image->GetSceneObject()->SetActive(false);
    }
    const auto tasks = Core::TaskManager::Instance();
    // The member must be set before the model's task starts: LoadModel takes an empty
    // m_LoadingStageTask to mean that the stage is finished, and would give up.
    const auto stage = m_LoadingStageTask = tasks->CreateTask(LoadStage(context));
    const auto model = m_LoadingModelTask = tasks->CreateTask(LoadModel(context));
    stage->Start();
    model->Start();
    co_await WaitUntil([&] { return stage->Complete() && model->Complete(); });

    // One half without the other cannot be shown, so either failure empties the viewer, including
    // the contexts further down the stack.
    if (!IsShown(m_StageInstance) || !IsShown(m_ModelInstance)) {
        CleanUp();
        co_return;
    }
    // A model that was kept while its stage was replaced goes onto the new stage.
    if (!m_ModelInstance->GetTransform()->IsChildOf(m_StageInstance->ModelLocator())) PlaceModel(nullptr);
    SetupRenderTexture(context);
}

Routine ModelViewer::LoadStage(Ref<IModelViewerContext> context) {
    const std::string name = context->StageAssetName();
    // The instance carries its template's own name, set below, so a stage is reused only when that
    // name equals the catalogue name.
    if (!context->ForceReload() && IsShown(m_StageInstance) && m_StageInstance->GetSceneObject()->Name() == name) {
        engine::Log::Info(Format("[ModelViewer] We already have this Stage loaded. Skipping: {0}", name));
        co_return;
    }
    CleanUpStage();
    m_StageHandle = ContentABM::Instance()->LoadAssetAsyncSlowFromCatalog<engine::SceneObject>(
        name, false, ABMBase::DownloadPriority::NonEssential);
    if (!m_StageHandle) co_return Fail(Format("Couldn't load Stage asset handle: {0}", name));
    const TemplateHandle handle = m_StageHandle;
    co_await WaitUntil([&] { return handle->IsDone(); });

    const Ref<engine::SceneObject> original = handle->GetAsset();
    if (!original) {
        CleanUpStage();
        co_return Fail(Format("Could't load Stage asset: {0}", name));
    }
    const Ref<engine::SceneObject> instance = engine::Instantiate(original);
    instance->SetName(original->Name());
    const auto stage = instance->GetComponent<ModelViewerStageBehaviour>();
    if (!stage) {
        engine::Destroy(instance);
        CleanUpStage();
        co_return Fail(Format("No ModelViewerStageBehaviour found on Stage instance {0}", instance->Name()));
    }
    if (!stage->Camera()) {
        engine::Destroy(instance);
        CleanUpStage();
        co_return Fail(Format("ModelViewStageBehaviour {0} does not have a Camera assigned", instance->Name()));
    }
    // Set only after both checks, so a stage that gets here has a camera, which Initialize and
    // CleanUpStage use without testing.
    m_StageInstance = stage;
}

Routine ModelViewer::LoadModel(Ref<IModelViewerContext> context) {
    const std::string name = context->ModelAssetName();
    if (!context->ForceReload() && IsShown(m_ModelInstance) && m_ModelInstance->GetSceneObject()->Name() == name) {
        engine::Log::Info(Format("[ModelViewer] We already have this Model loaded. Skipping: {0}", name));
        co_return;
    }
    CleanUpModel();
    m_ModelHandle = ContentABM::Instance()->LoadAssetAsyncSlowFromCatalog<engine::SceneObject>(
        name, false, ABMBase::DownloadPriority::NonEssential);
    if (!m_ModelHandle) co_return Fail(Format("Couldn't load Model {0}", name));
    const TemplateHandle handle = m_ModelHandle;
    co_await context->OnLoadCoroutine();
    co_await WaitUntil([&] { return handle->IsDone(); });
    // The stage's load may fail too, and then this one ends with it.
    co_await WaitUntil(
        [this] { return IsShown(m_StageInstance) || !m_LoadingStageTask || m_LoadingStageTask->Complete(); });
    // No stage means no locator to stand on. LoadStage logs its own failures, so the model is
    // dropped without another error.
    if (!IsShown(m_StageInstance)) co_return CleanUpModel();

    const Ref<engine::SceneObject> original = handle->GetAsset();
    if (!original) {
        CleanUpModel();
        co_return Fail(Format("Could't load Model asset: {0}", name));
    }
    const Ref<engine::SceneObject> instance = engine::Instantiate(original);
    instance->SetName(original->Name());
    const auto model = instance->GetComponent<ModelViewerModelBehaviour>();
    if (!model) {
        engine::Destroy(instance);
        CleanUpModel();
        co_return Fail(Format("No ModelViewerModelBehaviour found on Model instance {0}", instance->Name()));
    }
    m_ModelInstance = model;
    PlaceModel(context);
}

// Needs both instances set. The pose is relative to the stage's locator. Activation undoes the
// hiding that CleanUpStage does to a kept model. A null context, passed when a kept model moves to
// a new stage, skips OnInstantiate.
void ModelViewer::PlaceModel(const Ref<IModelViewerContext>& context) {
    const Ref<engine::Transform>& placed = m_ModelInstance->GetTransform();
    placed->SetParent(m_StageInstance->ModelLocator(), false);
    placed->SetLocalPosition(m_ModelInstance->Position());
    placed->SetLocalRotation(m_ModelInstance->Rotation());
    placed->SetLocalScale(m_ModelInstance->Scale());
    m_ModelInstance->GetSceneObject()->SetActive(true);
    if (context) context->OnInstantiate(m_ModelInstance, m_StageInstance);
}

void ModelViewer::SetupRenderTexture(const Ref<IModelViewerContext>& context) {
    const int width = context->RenderTextureWidth();
    const int height = context->RenderTextureHeight();
    const bool fits = m_TextureInstance && m_TextureInstance->Width() == width && m_TextureInstance->Height() == height;
    if (context->ForceReload() || !fits) {
        const Vector2Int size = GetRenderTextureSize(width, height);
        if (m_TextureInstance) {
            m_TextureInstance->Release();
            m_TextureInstance->SetSize(size.x, size.y);
        } else {
            m_TextureInstance = New<engine::RenderTexture>(size.x, size.y);
            m_TextureInstance->SetName("ModelViewerRenderTexture");
        }
    }
    const auto image = context->RawImage();
    if (image) image->SetTexture(m_TextureInstance);
    if (image && context->AllowRawImageControl()) image->GetSceneObject()->SetActive(true);
    m_StageInstance->Initialize(m_TextureInstance);
}

// Stops whatever is unfinished, the outer task before the two it waits for, and forgets all three.
// Handles and instances are left alone; CleanUpStage and CleanUpModel release those.
void ModelViewer::CleanUpLoading() {
    for (Ref<Core::TaskManager::Task>* task : {&m_LoadingTask, &m_LoadingStageTask, &m_LoadingModelTask}) {
        if (*task && !(*task)->Complete()) (*task)->Stop();
        *task = nullptr;
    }
}

void ModelViewer::CleanUpStage() {
    if (IsShown(m_StageInstance)) {
        // A model that stays for the next context must outlive the stage that it stands on.
        if (IsShown(m_ModelInstance) && m_ModelInstance->GetTransform()->IsChildOf(m_StageInstance->GetTransform())) {
            m_ModelInstance->GetSceneObject()->SetActive(false);
            m_ModelInstance->GetTransform()->SetParent(nullptr, false);
        }
        if (const auto& target = m_StageInstance->Camera()->TargetTexture) target->Release();
        engine::Destroy(m_StageInstance->GetSceneObject());
    }
    // Outside the test above, because a load that failed or was stopped can leave a handle with no
    // instance.
    if (m_StageHandle) m_StageHandle->Unload();
    m_StageHandle = nullptr;
    m_StageInstance = nullptr;
}

void ModelViewer::CleanUpModel() {
    if (IsShown(m_ModelInstance)) engine::Destroy(m_ModelInstance->GetSceneObject());
    if (m_ModelHandle) m_ModelHandle->Unload();
    m_ModelHandle = nullptr;
    m_ModelInstance = nullptr;
}

// The stack is emptied before OnUnload runs, so a context that calls Pop from there only meets the
// empty-stack warning. OnUnload comes while model and stage still exist. The model goes before the
// stage, which then has no model to detach.
void ModelViewer::CleanUp() {
    for (const Ref<IModelViewerContext>& context : std::exchange(m_Stack, {})) context->OnUnload();
    CleanUpLoading();
    CleanUpModel();
    CleanUpStage();
    if (m_TextureInstance) {
        m_TextureInstance->Release();
        engine::DestroyImmediate(std::exchange(m_TextureInstance, nullptr));
    }
}

// Only logs. The callers end their coroutine themselves, and Load learns of the failure from the
// missing instance.
void ModelViewer::Fail(std::string_view message) {
    engine::Log::Error(Concat("[ModelViewer] ", message));
}

QUOR_REGISTER(ModelViewer) {}
