#pragma once

#include "engine/base/containers.h"
#include "engine/base/exception.h"
#include "engine/base/ref.h"

namespace engine {
class SceneObject;
class Type;
} // namespace engine

/// What a registry of canvases accepts.
class IRegisterableCanvas : public virtual Object {
public:
    virtual Ref<engine::SceneObject> CanvasObject() const = 0;
    /// Its own class, or a base under which it is to be found.
    virtual const engine::Type& GetTypeToRegisterAs() const = 0;
    /// Called once, after it has been filed.
    virtual void OnRegistered() = 0;
};

enum class RegisterCanvasConflictResolution { RejectIncoming, AcceptIncoming };

/// What `RegisteredCanvases` is for every kind of canvas.
class RegisteredCanvasesBase {
public:
    int Count() const { return CountOf(m_Canvases); }
    void Clear() { m_Canvases.clear(); }
    /// Destroys the scene object of every canvas, and forgets them all.
    void DestroyAll();

protected:
    bool File(const Ref<IRegisterableCanvas>& canvas, RegisterCanvasConflictResolution resolution);
    Ref<IRegisterableCanvas> FindCanvas(const engine::Type& type) const;

    OrderedMap<const engine::Type*, Ref<IRegisterableCanvas>> m_Canvases;
};

/// One canvas for each type, in the order they were filed.
template <class TCanvas>
class RegisteredCanvases : public RegisteredCanvasesBase {
public:
    /// Of two canvases with one type, the loser's scene object is destroyed at once. False when that is the incoming.
    bool Register(const Ref<TCanvas>& canvas, RegisterCanvasConflictResolution registerConflictResolution) {
        return File(canvas, registerConflictResolution);
    }
    [[noreturn]] void Add(const engine::Type&, const Ref<TCanvas>&) {
        throw engine::InvalidOperationException("Use Register() not Add()");
    }

    Ref<TCanvas> Find(const engine::Type& type) const { return Cast<TCanvas>(FindCanvas(type)); }

    /// A copy, which stays whole whatever the caller's loop does. Destroyed canvases are left out.
    template <class T = TCanvas>
    std::vector<Ref<T>> Values() const {
        std::vector<Ref<T>> values;
        for (const auto& [type, canvas] : m_Canvases) {
            if (Ref<T> value = Cast<T>(canvas)) values.push_back(std::move(value));
        }
        return values;
    }
};
