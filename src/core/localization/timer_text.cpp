#include "core/localization/timer_text.h"

#include "core/localization/loc_util.h"
#include "engine/base/numeric.h"
#include "engine/reflect/register.h"
#include "engine/ui/graphics/text.h"

QUOR_REGISTER(TimerView) {
    QUOR_FIELDS(m_Timer, m_Description);
}

TimerTextData TimerTextData::SecondsToTimerTextData(int seconds) {
    constexpr int minute = 60;
    constexpr int hour = 60 * minute;
    constexpr int day = 24 * hour;
    if (seconds >= day) return {.Days = seconds / day, .Hours = seconds % day / hour};
    if (seconds >= hour) return {.Hours = seconds / hour, .Minutes = seconds % hour / minute};
    if (seconds >= minute) return {.Minutes = seconds / minute, .Seconds = seconds % minute};
    return {.Seconds = seconds};
}

size_t std::hash<TimerTextData>::operator()(const TimerTextData& data) const noexcept {
    size_t combined = 0;
    for (const auto& part : {data.Days, data.Hours, data.Minutes, data.Seconds}) {
        combined = combined * 397 ^ std::hash<std::optional<int>>()(part);
    }
    return combined;
}

void TimerTextHelper::Update(float seconds, const Converter& converter) {
    Update(engine::CeilToInt(seconds), converter);
}

void TimerTextHelper::Update(int seconds, const Converter& converter) {
    if (m_SecondsCache == seconds || !m_Text || !m_Text->IsActiveAndEnabled()) return;
    m_SecondsCache = seconds;

    const TimerTextData data = converter ? converter(seconds) : TimerTextData::SecondsToTimerTextData(seconds);
    if (std::exchange(m_DataCache, data) == data) return;
    LocUtil::WriteTimerTextData(data, m_Buffer);
    // A short countdown fits in the text's own storage: rewriting it allocates nothing.
    m_Text->SetText(m_WrapperLoc.empty() ? m_Buffer : LocUtil::Localize(m_WrapperLoc, m_Buffer));
}

void TimerView::SetDescription(std::string text) {
    m_Description->SetText(std::move(text));
}

void TimerView::Show() {
    if (!GetSceneObject()->ActiveInHierarchy()) GetSceneObject()->SetActive(true);
}

void TimerView::Hide() {
    if (GetSceneObject()->ActiveInHierarchy()) GetSceneObject()->SetActive(false);
}
