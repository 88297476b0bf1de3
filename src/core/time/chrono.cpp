/*
 * Drives four sorted lists of updatables from the engine's frame callbacks, and keeps a UTC clock
 * made of the device's time plus an offset. Registering makes the component on demand, while
 * deregistering never does. The offset and the server lead live outside the component, so they can
 * be set before it exists and last until `Reset` clears them or a new value is set. The start time
 * and the shader time belong to the component.
 */
#include "core/time/chrono.h"

#include <algorithm>

#include "core/logging/debug_util.h"
#include "engine/gfx/material.h"
#include "engine/reflect/made_by_code.h"
#include "engine/reflect/register.h"
#include "engine/scene/application.h"
#include "engine/scene/time.h"

QUOR_REGISTER(Chrono) {
    // Made on the first request for the update loop.
    type.Mark(engine::MadeByCode{});
}
QUOR_LOAD_HOOK(BeforeFirstScene, Chrono::Initialize);

namespace {

constinit Weak<Chrono> s_Instance;
constinit double s_OffsetMS = 0;
constinit double s_ServerLeadMS = 0;

// Adapts a member function to a collection's untyped callback. The pointer must come from a
// `Phase*`, because the cast back from `void*` cannot adjust for another base; hence the register
// functions pass `updatable.Get()` beside the object.
template <class Phase, void (Phase::*Operation)(double), float (*TimeStep)() = engine::Time::DeltaTime>
void RunPhase(void* updatable) {
    (static_cast<Phase*>(updatable)->*Operation)(TimeStep());
}

void PublishShaderTime(float seconds) {
    static const std::string name = "_TimeSinceStart";
    engine::Material::Globals().Floats[name] = seconds;
}

} // namespace

Chrono::Chrono()
    : m_EarlyUpdatables("IEarlyUpdatable", RunPhase<IEarlyUpdatable, &IEarlyUpdatable::OnEarlyUpdate>),
      m_Updatables("IUpdatable", RunPhase<IUpdatable, &IUpdatable::OnUpdate>),
      m_LateUpdatables("ILateUpdatable", RunPhase<ILateUpdatable, &ILateUpdatable::OnLateUpdate>),
      m_FixedUpdatables("IFixedUpdatable",
                        RunPhase<IFixedUpdatable, &IFixedUpdatable::OnFixedUpdate, engine::Time::FixedDeltaTime>) {}

void Chrono::Initialize() {
    // `Awake` sets `s_Instance` while the component is being added. `Instance` relies on that, as
    // it dereferences the pointer right afterwards.
    if (!s_Instance) engine::SceneObject::Create("Chrono")->AddComponent(TypeOf<Chrono>());
}

void Chrono::Reset() {
    Chrono& chrono = Instance();
    s_OffsetMS = 0;
    s_ServerLeadMS = 0;
    chrono.m_ShaderTimeSinceStart = 0;
    chrono.m_EarlyUpdatables.Reset();
    chrono.m_Updatables.Reset();
    chrono.m_LateUpdatables.Reset();
    chrono.m_FixedUpdatables.Reset();
    // Read after the offset is cleared, so the new start time is plain device time.
    chrono.m_UtcStartTime = UtcNow();
}

void Chrono::RegisterEarly(const Ref<IEarlyUpdatable>& updatable, int32_t sorting) {
    Instance().m_EarlyUpdatables.Register(*updatable, updatable.Get(), sorting);
}

void Chrono::DeregisterEarly(const Ref<IEarlyUpdatable>& updatable) {
    if (!s_Instance) return;
    s_Instance->m_EarlyUpdatables.Deregister(*updatable);
}

void Chrono::Register(const Ref<IUpdatable>& updatable, int32_t sorting) {
    Instance().m_Updatables.Register(*updatable, updatable.Get(), sorting);
}

// Once the clock is gone, so are its lists: a deregistration (a menu that stops as the objects kept across scenes go
// after the clock) has nothing to leave, and must not make a new clock to complain that it is not in its lists.
void Chrono::Deregister(const Ref<IUpdatable>& updatable) {
    if (!s_Instance) return;
    s_Instance->m_Updatables.Deregister(*updatable);
}

void Chrono::RegisterLate(const Ref<ILateUpdatable>& updatable, int32_t sorting) {
    Instance().m_LateUpdatables.Register(*updatable, updatable.Get(), sorting);
}

bool Chrono::DeregisterLate(const Ref<ILateUpdatable>& updatable) {
    // Without a clock the answer is false; otherwise it is the list's own.
    return s_Instance && s_Instance->m_LateUpdatables.Deregister(*updatable);
}

void Chrono::RegisterFixed(const Ref<IFixedUpdatable>& updatable, int32_t sorting) {
    Instance().m_FixedUpdatables.Register(*updatable, updatable.Get(), sorting);
}

bool Chrono::DeregisterFixed(const Ref<IFixedUpdatable>& updatable) {
    return s_Instance && s_Instance->m_FixedUpdatables.Deregister(*updatable);
}

DateTime Chrono::UtcNow() {
    // An offset of -5000 puts this clock five seconds behind the device.
    return DateTime(engine::Time::UtcNow()).AddMilliseconds(s_OffsetMS);
}

DateTime Chrono::UtcStartTime() {
    return Instance().m_UtcStartTime;
}

TimeSpan Chrono::UtcTimeSinceStart() {
    // This call may make the clock, which notes its start time then. Were `UtcNow` read first,
    // that first call could give a negative span.
    const DateTime start = UtcStartTime();
    return UtcNow() - start;
}

void Chrono::SetTimeOffsetMS(double milliseconds) {
    s_OffsetMS = milliseconds;
}

double Chrono::ServerLeadMS() {
    return s_ServerLeadMS;
}

void Chrono::SetServerLeadMS(double milliseconds) {
    s_ServerLeadMS = std::max(milliseconds, 0.0);
}

float Chrono::ShaderTime() {
    return Instance().m_ShaderTimeSinceStart;
}

void Chrono::ResetShaderTime() {
    Instance().m_ShaderTimeSinceStart = 0;
}

int64_t Chrono::DateTimeToTimestamp(DateTime time) {
    return (time - Epoch()).Ticks() / TimeSpan::TicksPerSecond;
}

// With the timestamp 100000 and a slice of 3600 seconds, a period is 34560 seconds, so 30880 have
// passed since its start at 69120. That holds 8 whole slices, and the result is 69120 + 28800 =
// 97920. A slice of zero gives the start of the period.
DateTime Chrono::GetPreviousUtcAlignedTimeSlice(TimeSpan slice, DateTime now) {
    const int64_t timestamp = DateTimeToTimestamp(now);
    const auto intoPeriod = static_cast<double>(timestamp % SecondsPerDay);
    const double periodStart = static_cast<double>(timestamp) - intoPeriod;
    const double sliceSeconds = slice.TotalSeconds();
    const double wholeSlices = sliceSeconds == 0 ? 0 : std::trunc(intoPeriod / sliceSeconds);
    return TimestampToDateTime(periodStart + wholeSlices * sliceSeconds);
}

// In the same example this is 97920 + 3600 = 101520. A time that lies exactly on a boundary gives
// the one after it, not itself.
DateTime Chrono::GetNextUtcAlignedTimeSlice(TimeSpan slice, DateTime now) {
    return GetPreviousUtcAlignedTimeSlice(slice, now) + slice;
}

Chrono& Chrono::Instance() {
    // Tools and tests run no load hooks.
    Initialize();
    return *s_Instance;
}

void Chrono::Awake() {
    if (s_Instance) {
        Core::DebugUtil::Warning("[Chrono] Another instance was created. Destroying the new instance.");
        // Removes the component alone and leaves its scene object. The early return keeps
        // `s_Instance` on the first clock.
        Destroy(this);
        return;
    }
    s_Instance = this;
    m_UtcStartTime = UtcNow();
    engine::KeepAcrossScenes(GetSceneObject());
}

void Chrono::FixedUpdate() {
    m_FixedUpdatables.Update();
}

void Chrono::Update() {
    m_ShaderTimeSinceStart += engine::Time::UnscaledDeltaTime();
    // The overshoot is dropped: 300.01 becomes -300, not -299.99. Keeping the value small keeps
    // the steps of a `float` fine enough for smooth motion.
    if (m_ShaderTimeSinceStart >= MAX_SHADER_TIME) m_ShaderTimeSinceStart = -MAX_SHADER_TIME;
    // Published before the lists run, so updatables and shaders work with the same value in a
    // frame.
    PublishShaderTime(m_ShaderTimeSinceStart);

    m_EarlyUpdatables.Update();
    m_Updatables.Update();
}

void Chrono::LateUpdate() {
    m_LateUpdatables.Update();
}
