/*
 * Repeats a coroutine with a wait after each run, and builds on that a director that asks its
 * subclass when to run, and a variant that keeps its last accepted JSON record in the preferences.
 * An update passes from the director to the timer, then to RunTask, which starts Run as a task if
 * the internet and the OnTry listeners allow it. The wait starts again when the routine ends, so
 * runs do not overlap. Loading at creation and storing in TrySetData both go through TryParseData.
 */
#include "network/online_retry_task.h"

#include "core/player_prefs.h"
#include "core/time/chrono.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "network/internet_reachability_director.h"
#include "network/rpc/redaction.h"
#include "network/rpc/util.h"

OnlineRetryTask::OnlineRetryTask(float retryTime, Delegate<Routine()> tryTask, Ref<ILogger> logger)
    : m_RetryTime(retryTime), m_Logger(std::move(logger)), m_TryTask(std::move(tryTask)) {}

void OnlineRetryTask::Update() {
    m_RetryTimer.Update();
    if (m_RetryTimer.IsDone()) RunTask();
}

void OnlineRetryTask::RunTask() {
    if (IsTrying() || !m_TryTask) return;
    if (!MayTry()) {
        // A skipped try counts as well, so code that waits for Tried() gets through while offline.
        // The timer is not started again here, because the wait belongs to runs.
        m_Tried = true;
        return;
    }
    m_Task = Core::TaskManager::Instance()->CreateTask(Run());
    m_Task->Start();
}

void OnlineRetryTask::Retire() {
    m_TryTask = nullptr;
    OnTry.Clear();
}

bool OnlineRetryTask::MayTry() {
    if (!Core::InternetReachabilityDirector::IsReachable()) return false;
    // The context is reused for each try, so a veto left from the last one has to be undone first.
    m_TryContext.CanTry = true;
    OnTry(m_TryContext);
    return m_TryContext.CanTry;
}

Routine OnlineRetryTask::Run() {
    // A copy, because Retire may clear m_TryTask while this run is suspended.
    const Delegate<Routine()> tryTask = m_TryTask;
    const std::string name = (tryTask.Target() ? tryTask.Target()->GetType() : GetType()).FullName();
    m_Logger->Log("Starting task: " + name);
    try {
        co_await tryTask();
    } catch (const std::exception& error) {
        // A task that ended by throwing would count as running for ever, and there would be no further try.
        engine::Log::Exception(error);
    }
    m_Tried = true;
    m_Logger->Log(Concat("Finished task: ", name, ", will retry in ", m_RetryTime));
    // Read at the end, so a SetRetryTime made during the run already sets this wait.
    m_RetryTimer.InitTimer(m_RetryTime);
}

void OnlineRetryTaskDirector::OnCreate() {
    m_Logger = New<DebugLogger>("[" + GetDebugName() + "] ");
    m_RetyTask = New<OnlineRetryTask>(RetryTime(), Bind(this, &OnlineRetryTaskDirector::RunOnce), m_Logger);
    m_RetyTask->OnTry += Bind(this, &OnlineRetryTaskDirector::OnTry);
    Chrono::Register(this);
}

Routine OnlineRetryTaskDirector::RunOnce() {
    co_await TryTask();
    // Skipped when TryTask throws; Run then catches the error and waits for the previous time.
    m_RetyTask->SetRetryTime(RetryTime());
}

void OnlineRetryTaskDirector::OnDestroy() {
    Chrono::Deregister(this);
    m_RetyTask->Retire();
}

void OnlineRetryTaskDirector::OnUpdate(double) {
    if (!IsComplete()) m_RetyTask->Update();
    OnUpdateInternal();
}

void CachedRetryTaskDirector::OnCreate() {
    OnlineRetryTaskDirector::OnCreate();
    const std::string json = PlayerPrefs::GetString(PrefsKey());
    if (json.empty()) return Log("No data on disk");
    // Left by a build without the limit; reading it would cost every launch as much again.
    if (json.size() > MaxDocumentSize) {
        // Over the limit, this call just logs the refusal and leaves m_Data as it was.
        TryParseData(json);
        return PlayerPrefs::DeleteKey(PrefsKey());
    }
    Log("Loaded from disk: " + RPC::Util::DescribeDocument(json));
    TryParseData(json);
}

bool CachedRetryTaskDirector::TrySetData(std::string_view json) {
    if (json.size() <= MaxDocumentSize) Log("Set json: " + RPC::Util::DescribeDocument(json));
    // Parsing comes before storing, so a refused document does not replace the last good one on
    // disk.
    if (!TryParseData(json)) return false;
    PlayerPrefs::SetString(PrefsKey(), json);
    return true;
}

std::string CachedRetryTaskDirector::PrefsKey() const {
    const std::string key = OverridePrefsKey();
    return key.empty() ? TypeName() : key;
}

bool CachedRetryTaskDirector::TryParseData(std::string_view json) {
    // The limit itself is allowed: 256 << 10 is 262144, so a document of 262144 bytes is parsed
    // and one of 262145 is refused.
    if (json.size() > MaxDocumentSize) {
        LogError(Format("Refused a document of {0} bytes, more than the limit of {1}", json.size(), MaxDocumentSize));
        return false;
    }
    const Ref<Object> data = RPC::Util::SafeDeserialize(m_DataType, json, RPC::TypeNameHandling::None);
    if (!data) {
        LogError("Failed to deserialize json");
        return false;
    }
    if (!IsAcceptable(*data)) return false;
    // Assigned after the last check, so a refusal keeps the record held before.
    m_Data = data;
    return true;
}
