#pragma once

#include <string>
#include <vector>

#include "core/services/director.h"
#include "core/tasks/task_manager.h"
#include "engine/base/math.h"

namespace engine {
class RenderTexture;
}

template <class T>
class BundleAssetHandleAsync;
namespace engine {
class SceneObject;
}
class IModelViewerContext;
class ModelViewerModelBehaviour;
class ModelViewerStageBehaviour;

/// Shows the model of the context on top of its stack on a stage whose camera draws into a texture, which the
/// context's image shows. Menus push a context when they open and pop exactly that one when they close; popping the
/// top loads the one below. Stage, model and texture are kept from one context to the next while their names and size
/// match. Created on first use, and destroyed by every change of game state.
class ModelViewer : public IDirector {
    QUOR_TYPE(ModelViewer);

public:
    static constexpr int RenderTextureDepth = 32;

    /// Throws for a context that is absent or lacks a name; the context is then not pushed.
    void Push(const Ref<IModelViewerContext>& context, const Core::TaskManager::Callback& onComplete = nullptr);
    void Pop(const Ref<IModelViewerContext>& context);
    /// Empty when the stack is.
    Ref<IModelViewerContext> Peek() const;
    /// Unloads every context and releases stage, model and texture.
    void Clear() { CleanUp(); }
    bool IsLoading() const { return m_LoadingTask && !m_LoadingTask->Complete(); }
    int StackCount() const { return static_cast<int>(m_Stack.size()); }

    static int GetRenderTextureMaxSize();
    /// The shown stage's shadow distance. Never creates the viewer.
    static bool TryGetShadowDrawDistance(float& distance);
    static void ValidateContext(const Ref<IModelViewerContext>& context);
    /// Turns a size in UI units into pixels, within the largest texture.
    Vector2Int GetRenderTextureSize(int width, int height) const;

    const Ref<ModelViewerStageBehaviour>& StageInstance() const { return m_StageInstance; }
    const Ref<ModelViewerModelBehaviour>& ModelInstance() const { return m_ModelInstance; }
    const Ref<engine::RenderTexture>& Texture() const { return m_TextureInstance; }

private:
    using TemplateHandle = Ref<BundleAssetHandleAsync<engine::SceneObject>>;

    void OnCreate() override;
    void OnDestroy() override;

    void LoadStageAndModel(const Ref<IModelViewerContext>& context, const Core::TaskManager::Callback& onComplete);
    Routine Load(Ref<IModelViewerContext> context);
    Routine LoadStage(Ref<IModelViewerContext> context);
    Routine LoadModel(Ref<IModelViewerContext> context);
    void PlaceModel(const Ref<IModelViewerContext>& context);
    void SetupRenderTexture(const Ref<IModelViewerContext>& context);
    void CleanUpLoading();
    void CleanUpStage();
    void CleanUpModel();
    void CleanUp();
    static void Fail(std::string_view message);

    std::vector<Ref<IModelViewerContext>> m_Stack;
    Ref<Core::TaskManager::Task> m_LoadingTask;
    Ref<Core::TaskManager::Task> m_LoadingStageTask;
    Ref<Core::TaskManager::Task> m_LoadingModelTask;
    TemplateHandle m_StageHandle;
    Ref<ModelViewerStageBehaviour> m_StageInstance;
    TemplateHandle m_ModelHandle;
    Ref<ModelViewerModelBehaviour> m_ModelInstance;
    Ref<engine::RenderTexture> m_TextureInstance;
};
