#pragma once

#include "core/util/assets/so_cache_name.h"
#include "data/values/so_value.h"
#include "engine/base/containers.h"
#include "engine/scene/behaviour.h"

/// Names one variable or timer of act graphs, by its own name.
class SOActVar : public Core::SOCacheName {
public:
    enum class Operator { Add, Subtract };

    static constexpr std::string_view DEATH_INTO = "AV_Common_IntoDeath";
};

/// Which store a track or condition uses.
enum class ActVarSource { Local, Global };

/// The variables and timers of one scene object. A variable that was never set reads 0, and so does a missing one;
/// writing to a missing one does nothing.
class ActVarBehaviour : public engine::Behaviour {
    QUOR_TYPE(ActVarBehaviour);

public:
    /// A variable's first value and its limits.
    struct ActVarInit {
        Ref<SOActVar> var;
        int startValue = 1;
        bool hasMin = false;
        SOFloat minValue{0};
        bool hasMax = false;
        SOFloat maxValue{1};
    };

    /// The object's store, which is added when it has none.
    static Ref<ActVarBehaviour> Get(engine::SceneObject& object);
    /// Empty for a local store without an object.
    static Ref<ActVarBehaviour> Get(ActVarSource source, const Ref<engine::SceneObject>& object);

    float GetVarFloat(std::string_view name) const;
    /// Halves round to the even neighbour.
    int GetVarValue(std::string_view name) const;
    bool GetVarBool(std::string_view name) const;
    float GetVarFloat(const Ref<SOActVar>& var) const { return GetVarFloat(NameOf(var)); }
    int GetVarValue(const Ref<SOActVar>& var) const { return GetVarValue(NameOf(var)); }
    bool GetVarBool(const Ref<SOActVar>& var) const { return GetVarBool(NameOf(var)); }

    void SetVarValue(std::string_view name, float value);
    void SetVarValue(std::string_view name, int value) { SetVarValue(name, static_cast<float>(value)); }
    /// False is stored as -1.
    void SetVarValue(std::string_view name, bool value) { SetVarValue(name, value ? 1 : -1); }
    template <class T>
    void SetVarValue(const Ref<SOActVar>& var, T value) {
        SetVarValue(NameOf(var), value);
    }
    /// Rounds the variable to a whole number first.
    void VarMath(const Ref<SOActVar>& var, SOActVar::Operator operation, float value);

    void StartTimer(const Ref<SOActVar>& var);
    /// Game seconds since the timer was last started or, if it never was, since the store was made.
    float GetTime(const Ref<SOActVar>& var) const;

protected:
    void Awake() override;

private:
    static std::string_view NameOf(const Ref<SOActVar>& var) { return var ? std::string_view(var->Name()) : ""; }
    float ClampValue(std::string_view name, float value) const;

    std::vector<ActVarInit> m_InitVars;
    OrderedMap<std::string, ActVarInit> m_MinMaxVars;
    OrderedMap<std::string, float> m_Vars;
    OrderedMap<std::string, double> m_Timers;
    double m_InitialTimeStamp = 0;
};

/// The scene's store of global variables.
class GlobalActVarBehaviour : public ActVarBehaviour {
public:
    static Ref<GlobalActVarBehaviour> GetOrCreate();

private:
    void Awake() override;
    void OnDestroy() override;
};
