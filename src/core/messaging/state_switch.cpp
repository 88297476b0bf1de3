/*
 * Raises the change event when the count lands on the edge: with 2 keys needed, on at 2 and off at
 * 1.
 */
#include "core/messaging/state_switch.h"

namespace Core {

bool StateSwitch::ReportChange(bool state) {
    const int64_t edge = state ? m_OnCount : int64_t{m_OnCount} - 1;
    if (Count() == edge) OnStateChanged(state);
    return Count() == edge;
}

} // namespace Core
