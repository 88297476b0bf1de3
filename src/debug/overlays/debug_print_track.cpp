/*
 * Writes a log entry at each callback of an act track. Initialisation refuses release builds, a
 * start attempt stores the parameters, and the start callback stamps the time from which the end
 * and interruption callbacks measure. They all meet in one print method, which builds the text and
 * sends it to the log level chosen for the track.
 */
#include "debug/overlays/debug_print_track.h"

#include "act/graph/act_params.h"
#include "act/runtime/act_tree_rt.h"
#include "core/logging/debug_util.h"
#include "core/logging/str.h"
#include "core/util/color_const.h"
#include "core/util/util.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"

QUOR_ENUM(DebugPrintTrack::LogType, Log, Warn, Error, Exception);
QUOR_ENUM(DebugPrintTrack::TimeType, GameTime, RealTime);

QUOR_REGISTER(DebugPrintTrack) {
    QUOR_FIELDS(m_Type, m_DebugMessage, m_Color, m_HasEnd, m_Time);
}

bool DebugPrintTrack::OnInitialize(const Ref<ActParams>& defaultParams) {
    return !Core::Util::IsRelease() && ActTrack::OnInitialize(defaultParams);
}

bool DebugPrintTrack::TryStart(const Ref<ActParams>& params) {
    // Kept because the later callbacks receive no parameters, yet Print lists them.
    m_Params = params;
    return true;
}

void DebugPrintTrack::OnStart() {
    // A duration of -1 tells Print that there is no running time to report.
    Print("OnStart", -1);
    m_TimeStamp = GetTime();
}

void DebugPrintTrack::OnCancelled() {
    Print("OnCancelled", -1);
}

void DebugPrintTrack::OnEnd() {
    Print("OnEnd", GetTime() - m_TimeStamp);
}

void DebugPrintTrack::OnInterrupted() {
    Print("OnInterrupted", GetTime() - m_TimeStamp);
}

float DebugPrintTrack::GetTime() const {
    // Start and end are read from the same clock, so their difference is a valid duration.
    return static_cast<float>(m_Time == TimeType::RealTime ? engine::Time::RealtimeSinceStartup()
                                                           : engine::Time::Elapsed());
}

void DebugPrintTrack::Print(std::string_view callbackName, float duration) const {
    const std::string clock = EnumName(m_Time);
    // The colour wraps the first line alone; the details below are added outside it.
    std::string entry = Core::DebugUtil::ColorString(
        m_Color, Format("DebugPrintTrack.{0}() {1} - {2}:{3}", callbackName, m_DebugMessage, clock, GetTime()));
    entry += "\n";
    if (Core::Util::GreaterThanEquals(duration, 0)) {
        entry += Concat("duration: ", Core::DebugUtil::TruncatedFloatToString(duration, 4), "s ", clock, "\n",
                        Core::DebugUtil::TruncatedFloatToString(duration * Core::Util::FPS30, 1), " frames");
        entry += HasNegativeEndTime() ? std::string("\n") : Concat("/", GetEndTime(), "\n");
    }
    // The track holds its node weakly, so the node may be gone by now.
    const Ref<ActNodeRT> node = m_Node.Lock();
    entry += Concat(node ? node->ToString() : std::string("(no node)"), "\n");
    entry += m_Params ? m_Params->ToString() : std::string("NoParams");
    switch (m_Type) {
        case LogType::Exception: Core::DebugUtil::DevException(entry); break;
        case LogType::Error: engine::Log::Error(entry); break;
        case LogType::Warn: engine::Log::Warning(entry); break;
        case LogType::Log: engine::Log::Info(entry); break;
    }
}

Color DebugPrintTrack::_EditorGetColor() const {
    // This colour follows the log type and ignores m_Color, which tints the printed line.
    switch (m_Type) {
        case LogType::Warn: return ColorConst::Orange;
        case LogType::Error:
        case LogType::Exception: return Color::Red;
        case LogType::Log: break;
    }
    return Color::Blue;
}
