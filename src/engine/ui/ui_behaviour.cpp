/*
 * Keeps an enabled component listed on its object's rectangle, and hands its layout and redraw
 * marks on through that rectangle, which the first lookup caches.
 */
#include "engine/ui/ui_behaviour.h"

#include "engine/base/containers.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "engine/ui/layout/layout.h"

QUOR_REGISTER(engine::UiBehaviour) {
    type.Abstract();
}

namespace engine {

const Ref<RectTransform>& UiBehaviour::GetRectTransform() const {
    if (m_Rect.IsEmpty()) {
        m_Rect = AsRect(*GetTransform());
        if (m_Rect.IsEmpty())
            throw InvalidOperationException(Concat(TypeName(), " on ", Name(), " needs a RectTransform"));
    }
    return m_Rect;
}

void UiBehaviour::OnEnable() {
    GetRectTransform()->Parts().Enabled.emplace_back(this);
    // Set ahead of the two marks, which do nothing without it; OnDisable clears it after its own
    // marks.
    m_Attached = true;
    MarkForLayout();
    MarkForRedraw();
}

void UiBehaviour::OnDisable() {
    // Still false when OnEnable threw for want of a rectangle, so there is no entry to remove.
    if (!m_Attached) return;
    RemoveFirst(m_Rect->Parts().Enabled, this);
    MarkForLayout();
    MarkForRedraw();
    m_Attached = false;
}

void UiBehaviour::MarkForLayout() const {
    if (m_Attached) Layout::MarkForRebuild(*m_Rect);
}

void UiBehaviour::MarkForRedraw() const {
    if (m_Attached) m_Rect->MarkForRedraw();
}

} // namespace engine
