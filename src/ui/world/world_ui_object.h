#pragma once

#include <optional>

#include "engine/base/destroyed_count.h"
#include "engine/base/kept_cast.h"
#include "engine/scene/behaviour.h"

namespace engine {
class Camera;
class SceneObject;
} // namespace engine

class PoolInstance;
class WorldUIManager;

/// Turns a part of a world UI object towards the camera.
class WorldUIBillboard : public engine::Behaviour {
public:
    /// Does nothing when neither the facing nor the pose above it changed since it last turned, and its own rotation
    /// is still the one that it set.
    void UpdateFacing(Quaternion facing);

    /// Lie flat, and only follow the camera's heading.
    bool onlyYaw = false;

private:
    Quaternion m_Facing;
    Quaternion m_Turned;
    /// The parent, and its pose stamp, when it last turned.
    int32_t m_ParentId = 0;
    uint64_t m_ParentStamp = 0;
    bool m_HasTurned = false;
};

/// Scales a part of a world UI object by its distance from the camera along the ground.
class WorldUIScaler : public engine::Behaviour {
    QUOR_TYPE(WorldUIScaler);

public:
    void UpdateScale(Vector3 cameraPosition);

private:
    /// Where the scale is 1.
    float m_StartDistance = 10;
    float m_ScaleFactor = 1;
};

/// The main camera's view as one frame sees it, taken once so that testing a point costs one product and a few
/// comparisons rather than the camera's whole projection.
class ScreenView {
public:
    explicit ScreenView(const engine::Camera& camera);
    /// The camera's view, taken again only when the frame, the camera's pose or its lens changed since last asked.
    static const ScreenView& Of(const engine::Camera& camera);
    /// Whether the point lies in front of the camera and on its screen, up to `margin` (a share of the screen's size)
    /// past the edges.
    bool Contains(Vector3 point, float margin) const;
    /// Two views that are equal place every point alike.
    bool operator==(const ScreenView&) const = default;

private:
    engine::Matrix4 m_WorldToCamera;
    float m_Aspect = 1;
    bool m_Orthographic = false;
    /// The tangent of half the field of view, or the orthographic half height.
    float m_Spread = 1;
};

/// A piece of interface that floats over something in the world. `WorldUIManager` hands it out and moves it; its user
/// gives it back with `Teardown`. It comes into use only through `Attach`.
class WorldUIObject : public engine::Behaviour {
    QUOR_TYPE(WorldUIObject);

public:
    virtual bool IsInUse() const;
    void Attach(const Ref<engine::Transform>& parent);
    void Teardown();

    /// The world position that it should have.
    virtual Vector3 GetOffset() const;
    /// From the anchor, along the anchor's axes.
    virtual Vector3 GetOffsetRaw() const { return m_Offset; }
    virtual void SetOffset(Vector3 offset) { m_Offset = offset; }
    bool FollowsParent() const { return m_FollowsParent; }
    /// Its instance of the effect pool; empty unless the pool handed it out.
    const Ref<PoolInstance>& FXInstance() const { return m_FXInstance; }

    void UpdateBillboards(Quaternion facing);
    void UpdateScale(Vector3 cameraPosition);

    /// An object that says so ends, rather than being moved and drawn, once its point leaves the main camera's view.
    virtual bool EndsOffScreen() const { return false; }
    /// An object that says so is culled while its point is off the main camera's view: neither moved, turned nor
    /// drawn, and nothing that changes in it marks its canvas for redrawing. It comes back as it then is.
    virtual bool CullsOffScreen() const { return false; }
    bool IsCulled() const { return m_Culled; }
    /// Whether switching it off and on does nothing but have its manager watch it, which it does while in use anyway:
    /// a kind that says so has no switch, phase or routine of its own, so that a pooled effect that plays it again in
    /// place need not switch it (`Core::FXInstance::OnRestartInUse`).
    virtual bool SwitchesQuietly() const { return false; }
    /// Puts it on its anchor and turns it to the main camera now, rather than in the manager's next pass: for one
    /// that shows again after that pass may have run.
    void PlaceNow();
    /// How far past the screen's edges, as a share of its size, a point still counts as on screen: a text or bar
    /// centred there still shows in part.
    static constexpr float ScreenMargin = 0.1f;
    /// Whether a point of the world lies on the camera's screen, within the margin, and in front of it.
    static bool OnScreen(const engine::Camera& camera, Vector3 point);

protected:
    void Awake() override;
    /// A subclass that has its own calls this one.
    void OnEnable() override;
    void OnDestroy() override;
    /// For a subclass to drop its references.
    virtual void OnTeardown() {}
    /// When it is culled or comes back; for a subclass that pauses its own work meanwhile.
    virtual void OnCulledChanged(bool culled) {}
    /// Whether what a subclass follows besides its anchor (a unit's element, its unit) is there: asked only as the
    /// pass's targets are seen afresh (`See`), so that a steady pass reads none of its lifetime.
    virtual bool FindsSubject() const { return true; }
    /// `FindsSubject` as last seen.
    bool HasSubject() const {
        See();
        return m_HasSubject;
    }
    /// For a change of the anchor, the pooled instance or the subject.
    void Unsee() { m_Seen.At = ~uint64_t{0}; }

private:
    friend class WorldUIManager;

    /// What the pass reaches through references, as last seen alive: the anchor, the pooled instance and its own
    /// transform, each null when gone or unset. They are taken again from the references and from its scene object
    /// once an object has been destroyed since (`engine::DestroyedCount`) or the anchor or the pooled instance was set,
    /// so that meanwhile the pass reads neither their lifetimes nor its scene object.
    struct Seen {
        engine::Transform* Anchor = nullptr;
        PoolInstance* Instance = nullptr;
        engine::Transform* Own = nullptr;
        uint64_t At = ~uint64_t{0};
    };

    void SetCulled(bool culled) {
        if (culled != m_Culled) ChangeCulled(culled);
    }
    void ChangeCulled(bool culled);
    /// `EndsOffScreen` and `CullsOffScreen` as last seen (see `See`): what a class says of itself, which the pass asks
    /// of every element.
    bool SawEndsOffScreen() const {
        See();
        return m_EndsOffScreen;
    }
    bool SawCullsOffScreen() const {
        See();
        return m_CullsOffScreen;
    }
    /// Moves and turns it; `position` is where `GetOffset` puts it, and `cameraAt` the main camera's place, null when
    /// there is none: read once by a caller that places many.
    void Follow(Vector3 position, Quaternion facing, const Vector3* cameraAt);
    /// Whether a `Follow` would change nothing: the last one moved nothing, and its point, the facing, the camera's
    /// place and its own pose are as they were then.
    bool IsSettled(Vector3 position, Quaternion facing, const Vector3* cameraAt) const;
    void Settle(Vector3 position, Quaternion facing, const Vector3* cameraAt, bool moved);
    /// `m_Seen`, taken again first if it may have changed: inline, as the pass asks it several times of each element.
    const Seen& See() const {
        if (m_Seen.At != engine::DestroyedCount()) SeeAfresh();
        return m_Seen;
    }
    /// Out of line, so that the rare refresh leaves the callers of `See` small enough to be inlined themselves.
    [[gnu::noinline]] void SeeAfresh() const;
    /// Its own transform, through `m_Seen` while that holds it.
    const engine::Transform& OwnTransform() const;

    // What only a move, a change of its parts or of the manager's list reads lies first. What the manager's pass
    // reads of each object in every frame comes last, from `InlineLineStart` on, where the fields of the classes
    // below that place it follow in the next line.
    std::vector<Ref<WorldUIBillboard>> m_Billboards;
    Ref<WorldUIScaler> m_Scaler;
    /// The manager whose list holds it, so that a pooled spawn need not search the list.
    Ref<WorldUIManager> m_ListedBy;
    /// Its place in that list.
    int m_ListIndex = -1;
    bool m_HasPlaced = false;
    /// Where it last put itself: the world point, the pose stamp of its parent then, and the local position it got.
    Vector3 m_PlacedAt{0};
    uint64_t m_PlacedStamp = 0;
    Vector3 m_PlacedLocal{0};

protected:
    /// The anchor; empty while it is free.
    Ref<engine::Transform> m_Parent;

private:
    /// Set when it came from the effect pool.
    Ref<PoolInstance> m_FXInstance;
    alignas(16) mutable Seen m_Seen;
    /// What `GetOffset` last found, for the anchor's pose stamp and the offset then: the anchor's world pose is the
    /// same while its stamp is, so that the pass reads neither its kept pose nor those above it until it moves.
    mutable uint64_t m_OffsetStamp = NoOffset;
    static constexpr uint64_t NoOffset = ~uint64_t{0};
    uint64_t m_SettledStamp = 0;
    mutable Vector3 m_OffsetAt{0};
    Vector3 m_Offset;
    mutable Vector3 m_OffsetFrom{0};
    Vector3 m_SettledAt{0};
    Quaternion m_SettledFacing;
    Vector3 m_SettledCamera{0};

protected:
    bool m_InUse = true;

private:
    bool m_FollowsParent = true;
    bool m_Culled = false;
    /// Its billboards and scaler, if any, are on its own object, so that its own pose stamp tells whether they are
    /// as they were left.
    bool m_TurnsItself = false;
    /// It has a scaler, which reads the camera's place.
    bool m_HasScaler = false;
    /// Set after a `Follow` that left its place as it was: the next one with the same inputs does nothing.
    bool m_Settled = false;
    bool m_SettledWithCamera = false;
    /// `FindsSubject`, `EndsOffScreen` and `CullsOffScreen` when `m_Seen` was taken.
    mutable bool m_HasSubject = true;
    mutable bool m_EndsOffScreen = false;
    mutable bool m_CullsOffScreen = false;

public:
    /// Where the fields begin that the manager's pass reads of every object it walks: its block places them at the
    /// start of a line of memory (see `detail::NewInline`), so that the pass reads the head of the object, that line,
    /// the next and a third, which holds the rest of what it reads and the unit's of a unit's element.
    static constexpr size_t InlineLineStart();
};

constexpr size_t WorldUIObject::InlineLineStart() {
    return offsetof(WorldUIObject, m_Seen);
}

/// Sits on a world canvas, and keeps the world UI objects on their anchors and facing the camera.
class WorldUIManager : public engine::Behaviour {
public:
    /// The pool of the pooled objects, which is the effects' pool, registered where that is defined:
    /// `const engine::Registered<WorldUIManager::Pool> s_Pool{{"FXManager", &Spawn, &Size}};`. The first by name
    /// serves, and a pooled spawn throws while there is none.
    struct Pool {
        const char* Name;
        /// A free instance of the template under the parent at its origin, in use for as long as its content plays;
        /// empty when the pool refuses it.
        Ref<PoolInstance> (*Spawn)(const Ref<engine::SceneObject>& original, const Ref<engine::Transform>& parent);
        /// How many instances of the template the pool holds, in use or free.
        int (*Size)(const Ref<engine::SceneObject>& original);
        /// Plays an instance of the template that is in use again from its start, in place under the parent, when a
        /// kill of it and then `Spawn` would hand out that very instance and would play it alike; false, having
        /// changed nothing, when they must run.
        bool (*Restart)(const Ref<engine::SceneObject>& original, const Ref<PoolInstance>& instance,
                        const Ref<engine::Transform>& parent);
    };

    /// Empty when there is none.
    static Ref<WorldUIManager> Get();
    /// Whether `Get` would give one, without holding it.
    static bool Exists();

    /// Reuses a free object of exactly the template's class, whichever template that came from.
    template <class T>
    Ref<T> GetOrCreateUIElement(const Ref<T>& original, const Ref<engine::Transform>& anchor) {
        return Cast<T>(GetOrCreate(original, anchor));
    }
    /// Where a pooled element handed out stands until the manager's next pass places it.
    enum class Placing {
        /// On its point as it is when handed out.
        Now,
        /// Where the pool left it: for a user whose setup gives it its point, and which hands it out before the pass
        /// in its frame, so that the pass places it once, on its point.
        ByNextPass,
    };
    /// Through the effect pool: it is in use while its pooled instance is, and frees itself when that ends.
    template <class T>
    Ref<T> GetOrCreatePooled(const Ref<T>& original, const Ref<engine::Transform>& anchor,
                             Placing placing = Placing::Now) {
        // The element is a `T` already, found by that class: a kept cast only finds where the `T` lies in it.
        return engine::KeptCast<T>(GetOrCreatePooled(original, TypeOf<T>(), anchor, placing).Get());
    }

    /// For an element in use from the effect pool that a new use of the template would retire: plays it again from
    /// its start as the template's new use, as a kill of it and then `GetOrCreatePooled` would hand it out and play it,
    /// when the pool can do so in place (`Pool::Restart`). Empty, having changed nothing, when the caller must kill and
    /// spawn. It stands where it stood until the next pass, as with `Placing::ByNextPass`.
    template <class T>
    Ref<T> RestartPooled(const Ref<T>& element, const Ref<T>& original, const Ref<engine::Transform>& anchor) {
        return engine::KeptCast<T>(RestartPooled(element.Get(), original, anchor).Get());
    }

    /// Fills the effect pool of the template with `count` objects, listed here and free, unless it holds so many: a
    /// fight that shows that many at once then clones none.
    void PreparePooled(const Ref<WorldUIObject>& original, int count);

    /// Does nothing for an object that is not this manager's.
    void DestroyUIElement(const Ref<WorldUIObject>& element);

private:
    friend class WorldUIObject;

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;
    Ref<WorldUIObject> GetOrCreate(const Ref<WorldUIObject>& original, const Ref<engine::Transform>& anchor);
    Ref<WorldUIObject> Reuse(const Ref<WorldUIObject>& element, const Ref<engine::Transform>& anchor);
    Ref<WorldUIObject> Create(const Ref<WorldUIObject>& original, const Ref<engine::Transform>& anchor);
    Ref<WorldUIObject> GetOrCreatePooled(const Ref<WorldUIObject>& original, const engine::Type& type,
                                         const Ref<engine::Transform>& anchor, Placing placing);
    Ref<WorldUIObject> RestartPooled(WorldUIObject* element, const Ref<WorldUIObject>& original,
                                     const Ref<engine::Transform>& anchor);
    /// What a pooled spawn and a restart do once the pool has played the element: it comes into use on the anchor.
    void TakePooled(WorldUIObject& element, const Ref<PoolInstance>& instance, const Ref<engine::Transform>& anchor);
    void List(const Ref<WorldUIObject>& element);
    /// Has the frame update look at the element again, from its next pass on.
    void Watch(const WorldUIObject& element);
    /// Drops the entries of destroyed objects, and numbers the rest afresh.
    void Renumber();
    /// The next watched object from the word `word` whose bits still to walk are `bits`, which it moves past it, as
    /// last seen alive; null once the words are walked.
    WorldUIObject* NextWatched(int& word, uint64_t& bits);
    /// Asks for the memory of the next objects of the pass ahead of their turn: the lines of the one after the next,
    /// and what the next one's lines name.
    static void FetchAhead(const WorldUIObject* next, const WorldUIObject* later);
    /// Whether the entry's point lies on the screen of the pass's view, within `WorldUIObject::ScreenMargin`: tested
    /// again only when the point or the view differs from the entry's last test.
    bool OnScreen(size_t index, Vector3 point);

    std::vector<Ref<WorldUIObject>> m_UIList;
    /// Each entry of `m_UIList` as last seen alive, so that the pass reads none of their lifetimes while no object has
    /// been destroyed.
    std::vector<engine::SeenAlive<WorldUIObject>> m_ListSeen;
    /// One bit per entry of `m_UIList`: set from an object's `Attach` (and its `OnEnable`) until the frame update
    /// finds it out of use or hidden. The update walks only these, so that the free and the hidden objects cost it
    /// nothing.
    std::vector<uint64_t> m_Watched;
    /// Each entry's last test against the screen: the point, the view's edition then (0 for never) and the answer.
    /// Most points and the camera stand still from one frame to the next, so most answers are read from here.
    struct Sighting {
        Vector3 At{0};
        uint32_t View = 0;
        bool OnScreen = false;
    };
    std::vector<Sighting> m_Sightings;
    /// The view of the last pass, and its edition, which rises whenever the view of a pass differs from it.
    std::optional<ScreenView> m_View;
    uint32_t m_ViewEdition = 0;
    /// Set when a listed object was destroyed.
    bool m_AnyGone = false;
};
