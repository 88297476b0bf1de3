/*
 * Turns pointer presses on a screen button into block gestures for the hero. An update looks for a
 * press while idle and for a release while blocking; both go through `SetBlocking`, which changes
 * the flag, the tint and the gesture together and ignores a repeat of the present state.
 */
#include "combat/units/blocking/block_button.h"

#include "combat/stats/character_intention.h"
#include "combat/stats/gesture.h"
#include "core/util/scene/screen_util.h"
#include "engine/input/input.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/rect_transform.h"
#include "ui/util/ignore_input.h"

QUOR_REGISTER(BlockButton) {
    QUOR_FIELDS(m_ButtonImage, m_ButtonColor, m_ButtonBlockingColor);
}

void BlockButton::Awake() {
    if (m_ButtonImage) m_ButtonImage->SetColor(m_ButtonColor);
}

void BlockButton::Update() {
    if (m_Blocking) {
        if (engine::Input::WasPointerReleased()) SetBlocking(false);
        // Leaves before the press check, so a block cannot end and start again in one update.
        return;
    }
    if (!engine::Input::WasPointerPressed() || GameUtil::IgnoreInput()) return;
    const Ref<engine::RectTransform> rect = Cast<engine::RectTransform>(GetTransform());
    if (rect && Core::Util::ScreenRectForUIRect(rect).Contains(engine::Input::PointerPosition())) SetBlocking(true);
}

void BlockButton::SetBlocking(bool blocking) {
    if (m_Blocking == blocking) return;
    m_Blocking = blocking;
    if (m_ButtonImage) m_ButtonImage->SetColor(blocking ? m_ButtonBlockingColor : m_ButtonColor);
    // While no player is found, the flag and tint still change, and the next change searches
    // again.
    if (!m_Player) m_Player = engine::FindObjectOfType<PlayerCharacterIntention>();
    if (m_Player) m_Player->Gesture(blocking ? Gesture::Button1Hold : Gesture::Button1Release);
}
