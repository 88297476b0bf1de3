#pragma once

#include <vector>

#include "engine/base/ref.h"

namespace engine {
class Behaviour;
class Canvas;
class SceneObject;
} // namespace engine

class GameMenu;

/// How a menu is shown and hidden.
class IGameMenuDisplayHandler : public virtual Object {
public:
    virtual void Close() = 0;
    virtual void Open() = 0;
    virtual void Reset() = 0;
    virtual bool IsOpen() const = 0;
};

/// Hides a menu by deactivating its scene object.
class GameObjectDisplayHandler : public IGameMenuDisplayHandler {
public:
    explicit GameObjectDisplayHandler(const GameMenu& menu);

    void Close() override;
    void Open() override;
    void Reset() override { Close(); }
    bool IsOpen() const override;

private:
    Ref<engine::SceneObject> m_SceneObject;
};

/// Hides a menu by disabling its canvas and behaviours. Its objects stay active, which suits a large menu.
class CanvasDisplayHandler : public IGameMenuDisplayHandler {
public:
    /// Throws `ArgumentException` for a menu without a canvas.
    explicit CanvasDisplayHandler(const GameMenu& menu);

    void Close() override;
    void Open() override;
    void Reset() override { Close(); }
    bool IsOpen() const override { return m_IsOpen; }

private:
    struct BehaviourState {
        Ref<engine::Behaviour> Behaviour;
        bool Enabled = false;
    };

    Ref<engine::Canvas> m_Canvas;
    std::vector<Ref<engine::Behaviour>> m_Behaviours;
    std::vector<BehaviourState> m_BehaviourStates;
    bool m_IsOpen = false;
};
