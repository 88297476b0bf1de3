/*
 * Keeps named numbers and timers for act graphs, either on one scene object or in a store shared
 * by the scene. `Awake` seeds the values and limits from the configured list; later writes all
 * pass through `SetVarValue`, which applies those limits. Values are stored as floats, and the
 * integer and boolean reads convert on the way out. Timers store only a start time, so nothing has
 * to advance them each frame.
 */
#include "act/variables/act_var_behaviour.h"

#include "act/hosts/shared_components.h"
#include "core/logging/debug_util.h"
#include "core/services/mono_director.h"
#include "core/util/util.h"
#include "engine/reflect/made_by_code.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"

using engine::SceneObject;
using engine::Time;

Ref<ActVarBehaviour> ActVarBehaviour::Get(SceneObject& object) {
    return SharedComponents::GetOrAdd<ActVarBehaviour>(object);
}

// The global source ignores the object.
Ref<ActVarBehaviour> ActVarBehaviour::Get(ActVarSource source, const Ref<SceneObject>& object) {
    if (source == ActVarSource::Global) return GlobalActVarBehaviour::GetOrCreate();
    return object ? Get(*object) : nullptr;
}

void ActVarBehaviour::Awake() {
    for (const ActVarInit& init : m_InitVars) {
        if (!init.var) continue;
        const std::string& name = init.var->Name();
        // The first entry for a name wins; a repeated one is logged, and neither its start value
        // nor its limits are used. The start value is stored without going through `ClampValue`.
        if (!m_Vars.try_emplace(name, static_cast<float>(init.startValue)).second) {
            Core::DebugUtil::Error(Name(), " ActVarBehaviour.Awake() Variable ", name, " is listed twice");
        } else if (init.hasMin || init.hasMax) {
            m_MinMaxVars.emplace(name, init);
        }
    }
    m_InitialTimeStamp = Time::Elapsed();
}

float ActVarBehaviour::GetVarFloat(std::string_view name) const {
    const float* value = FindValue(m_Vars, name);
    return value ? *value : 0;
}

int ActVarBehaviour::GetVarValue(std::string_view name) const {
    return engine::RoundToInt(GetVarFloat(name));
}

// Both 0 and the -1 stored for false read as false, so a variable that was never set agrees with
// one set to false.
bool ActVarBehaviour::GetVarBool(std::string_view name) const {
    return GetVarFloat(name) > Core::Util::EPSILON;
}

void ActVarBehaviour::SetVarValue(std::string_view name, float value) {
    // `NameOf` gives an empty name for a null variable, so such a write ends here.
    if (name.empty()) return;
    float* stored = FindValue(m_Vars, name);
    (stored ? *stored : m_Vars[std::string(name)]) = ClampValue(name, value);
}

// The minimum is applied last and wins if the limits cross: 5 with a maximum of 2 and a minimum of
// 4 becomes 2, then 4. A name without limits passes unchanged.
float ActVarBehaviour::ClampValue(std::string_view name, float value) const {
    const ActVarInit* limits = FindValue(m_MinMaxVars, name);
    if (limits && limits->hasMax) value = std::min(value, limits->maxValue.Value());
    if (limits && limits->hasMin) value = std::max(value, limits->minValue.Value());
    return value;
}

// Only the stored value is rounded, not the operand: 2.6 plus 0.5 gives 3 + 0.5 = 3.5. The result
// is then clamped like any other write.
void ActVarBehaviour::VarMath(const Ref<SOActVar>& var, SOActVar::Operator operation, float value) {
    auto result = static_cast<float>(GetVarValue(var));
    if (operation == SOActVar::Operator::Add) result += value;
    if (operation == SOActVar::Operator::Subtract) result -= value;
    SetVarValue(var, result);
}

// Starting a running timer again overwrites its start time.
void ActVarBehaviour::StartTimer(const Ref<SOActVar>& var) {
    if (!NameOf(var).empty()) m_Timers[var->Name()] = Time::Elapsed();
}

float ActVarBehaviour::GetTime(const Ref<SOActVar>& var) const {
    if (!var) return 0;
    const double* start = FindValue(m_Timers, var->Name());
    // Subtracted as doubles and narrowed afterwards, so a long session does not coarsen short
    // intervals. A timer started at 12 reads 3.5 at 15.5.
    return static_cast<float>(Time::Elapsed() - (start ? *start : m_InitialTimeStamp));
}

// A new store registers itself in `Awake`, which is how later calls find it instead of creating
// another.
Ref<GlobalActVarBehaviour> GlobalActVarBehaviour::GetOrCreate() {
    Ref<GlobalActVarBehaviour> store;
    if (MonoDirector::TryGet(store)) return store;
    return SceneObject::Create("GlobalActVars")->AddComponent<GlobalActVarBehaviour>();
}

void GlobalActVarBehaviour::Awake() {
    // The base fills the variables first, so the store is ready before others can find it.
    ActVarBehaviour::Awake();
    MonoDirector::Register(this);
}

void GlobalActVarBehaviour::OnDestroy() {
    MonoDirector::Deregister(this);
}

QUOR_ENUM(SOActVar::Operator, Add, Subtract);
QUOR_ENUM(ActVarSource, Local, Global);

QUOR_REGISTER(SOActVar) {}
QUOR_REGISTER(GlobalActVarBehaviour) {
    // Made on the first request for the scene's global variables.
    type.Mark(engine::MadeByCode{});
}

// `Awake` skips an entry that has no variable.
QUOR_REGISTER(ActVarBehaviour::ActVarInit) {
    QUOR_FIELD(var).Mark(engine::Required{});
    QUOR_FIELDS(startValue, hasMin, minValue, hasMax, maxValue);
}

QUOR_REGISTER(ActVarBehaviour) {
    QUOR_FIELDS(m_InitVars);
}
