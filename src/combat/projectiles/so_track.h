#pragma once

#include "act/graph/act_track.h"
#include "engine/scene/asset.h"

/// The work of a track held in a data asset, so that one asset can serve many graphs. A track runs its own copy, so a
/// controller may keep counters and timers of one run.
template <class TParams>
class SOTrackController : public engine::DataAsset {
public:
    using EndEventType = Act::EndEventType;

    virtual EndEventType GetEndEventType() const = 0;
    virtual float EditorDisplayDuration() const = 0;
    virtual bool IsValid() const = 0;
    virtual void OnStart() = 0;
    virtual void OnCancelled() = 0;
    virtual void OnEnd() = 0;
    virtual void OnInterrupted() = 0;
    /// False ends the track.
    virtual bool OnUpdate(float deltaTime) = 0;

    void StartController(const Ref<TParams>& params) {
        m_Params = params;
        OnStart();
    }
    const Ref<TParams>& Params() const { return m_Params; }

protected:
    Ref<TParams> m_Params;
};

/// A track that hands its work to its own copy of a controller asset. Without a controller, or with one that is not
/// valid, it leaves its tree.
template <class TController, class TParams>
class SOTrack : public ParamsTrack<TParams> {
public:
    using EndEventType = Act::EndEventType;

    EndEventType GetEndEventType() const override {
        return m_Controller ? m_Controller->GetEndEventType() : EndEventType::NoEndEvent;
    }
    float EditorDisplayDuration() const override { return m_Controller ? m_Controller->EditorDisplayDuration() : -1; }

    const Ref<TController>& Controller() const { return m_Controller; }
    void SetController(const Ref<TController>& controller) { m_Controller = controller; }
    const Ref<TController>& Instance() const { return m_Instance; }

    Ref<TController> m_Controller;

protected:
    bool OnInitialize(const Ref<ActParams>&) override {
        if (!m_Controller || !m_Controller->IsValid()) return false;
        if (!m_Instance) m_Instance = Instantiate(m_Controller);
        return true;
    }
    void OnStart() override { m_Instance->StartController(this->m_Params); }
    bool OnUpdate(float) override { return m_Instance->OnUpdate(this->DeltaTime()); }
    void OnCancelled() override { m_Instance->OnCancelled(); }
    void OnEnd() override { m_Instance->OnEnd(); }
    void OnInterrupted() override { m_Instance->OnInterrupted(); }
    void OnDestroy() override {
        if (m_Instance) Destroy(m_Instance);
    }

    Ref<TController> m_Instance;
};
