/*
 * Steps that shape time rather than looks: waits, and composites that run other steps as a set or
 * in sequence. A composite makes its nested players at binding and drives them itself, passing on
 * Play, UpdatePlaying and Stop from its own hooks. TryPlay keeps the context of the run, as the
 * nested players are started with it later.
 */
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "ui/animation/rizev_set.h"
#include "ui/animation/steps/step_support.h"

using engine::SceneObject;

/// Does nothing for its duration.
class DererevWait : public DererevTween<DererevWait, DererevTimedTween> {
public:
    using Player = RizevTweenPlayer<DererevWait>;
};

QUOR_REGISTER(DererevWait) {}

/// Keeps its controller playing until it is stopped.
class DererevWaitForever : public DererevTween<DererevWaitForever, DererevTweenBase> {
public:
    using Player = RizevTweenPlayer<DererevWaitForever>;

    float Duration() const override { return 1; }
    bool Loop() const override { return true; }
};

QUOR_REGISTER(DererevWaitForever) {}

/// Does nothing for a time that is drawn anew in each run.
class DererevWaitRandom : public Dererev<DererevWaitRandom> {
    QUOR_TYPE(DererevWaitRandom);

public:
    class Player : public RizevPlayer<DererevWaitRandom> {
        void OnStart() override {
            m_Duration = engine::Random::Range(Animation().m_MinDuration, Animation().m_MaxDuration);
        }
        // Counts down the drawn time: a draw of 1 with updates of 0.4 leaves 0.6, 0.2 and then
        // -0.2, which finishes the step.
        bool OnUpdate(float deltaTime) override { return (m_Duration -= deltaTime) > 0; }

        float m_Duration = -1;
    };

private:
    std::string OnEditorValidate(SceneObject&) const override {
        return m_MinDuration > m_MaxDuration ? "The shortest wait exceeds the longest" : "";
    }

    float m_MinDuration = 1;
    float m_MaxDuration = 1;
};

QUOR_REGISTER(DererevWaitRandom) {
    QUOR_FIELDS(m_MinDuration, m_MaxDuration);
}

/// A step made of other steps.
class DererevComposite : public DererevBase {
    QUOR_TYPE(DererevComposite);

public:
    /// What the players of both kinds hold.
    class CompositePlayer : public RizevPlayer<DererevComposite> {
    protected:
        bool TryPlay(const Ref<IRizevContext>& context) override {
            m_Context = context;
            return true;
        }

        std::vector<Ref<IRizevPlayer>> m_Players;
        Ref<IRizevContext> m_Context;

    private:
        void OnInitialize() override {
            // Nested players are made recursively, so a loop would never end. With no players, a
            // set finishes at its first OnUpdate and a sequence refuses to play.
            if (Animation().ContainsItself()) {
                engine::Log::Error("The animation step " + Animation().Name() + " contains itself");
            } else {
                m_Players = Animation().Set().InstantiatePlayers(&Target());
            }
        }
    };

    const RizevSet& Set() const { return m_AnimationSet; }

private:
    std::string OnEditorValidate(SceneObject& target) const override {
        if (ContainsItself()) return Name() + " contains itself";
        for (const auto& step : m_AnimationSet) {
            if (!step || !step->Animation()) return Name() + " has an empty step";
            if (std::string error; !step->Animation()->EditorValidate(target, error)) return error;
        }
        return {};
    }

    bool ContainsItself() const {
        std::vector<const DererevComposite*> reached{this};
        // The list is both the queue and the record of what was seen, and it grows during the
        // loop, hence the index. If A holds B and B holds A, B is added and its steps then lead
        // back to A.
        for (size_t i = 0; i < reached.size(); ++i) {
            for (const auto& step : reached[i]->Set()) {
                const auto* nested = step ? Cast<DererevComposite>(step->Animation()).Get() : nullptr;
                if (nested == this) return true;
                // Without this test, a loop among nested composites that misses this one would be
                // searched for ever.
                if (nested && !ContainsItem(reached, nested)) reached.push_back(nested);
            }
        }
        return false;
    }

    RizevSet m_AnimationSet;
};

QUOR_REGISTER(DererevComposite) {
    QUOR_FIELDS(m_AnimationSet);
}

/// Plays its steps together. Their start times count from its own.
class DererevSet : public Dererev<DererevSet, DererevComposite> {
public:
    class Player : public CompositePlayer {
        void OnPreStart() override {
            // A step at 0.5 in a set at 2 starts at 2.5.
            for (const auto& player : m_Players) player->Play(m_Context, StartTime());
        }

        void OnPreUpdate(float deltaTime) override {
            // Nested start times include the set's own, so their timers must advance while the set
            // still waits.
            for (const auto& player : m_Players) player->UpdatePlaying(deltaTime);
        }

        bool OnUpdate(float deltaTime) override {
            OnPreUpdate(deltaTime);
            // A player that is not waited for reports false here, so it does not hold the set and
            // is stopped with it.
            return std::ranges::any_of(m_Players, [](const auto& player) { return player->IsPlaying(); });
        }

        void OnStop(bool) override {
            for (const auto& player : m_Players) player->Stop();
        }
    };
};

QUOR_REGISTER(DererevSet) {}

/// Plays its steps one after another. It ends at a later step that refuses to play or is not waited for.
class DererevSequence : public Dererev<DererevSequence, DererevComposite> {
public:
    class Player : public CompositePlayer {
        bool TryPlay(const Ref<IRizevContext>& context) override {
            // Current indexes the list without a test, so an empty sequence must not start.
            return CompositePlayer::TryPlay(context) && !m_Players.empty();
        }

        void OnPreStart() override {
            // The player is reused, so without this a second run would begin at the step where the
            // first one ended.
            m_Index = 0;
            Current().Play(m_Context, StartTime());
        }

        void OnPreUpdate(float deltaTime) override { Current().UpdatePlaying(deltaTime); }

        bool OnUpdate(float deltaTime) override {
            Current().UpdatePlaying(deltaTime);
            if (!Current().IsPlaying() && m_Index + 1 < m_Players.size()) {
                ++m_Index;
                // A later step starts when it is reached, so its start time counts from here and
                // needs no offset. Its first update comes with the next call.
                Current().Play(m_Context, 0);
            }
            return Current().IsPlaying();
        }

        void OnStop(bool) override { Current().Stop(); }

        IRizevPlayer& Current() const { return *m_Players[m_Index]; }

        size_t m_Index = 0;
    };
};

QUOR_REGISTER(DererevSequence) {}
