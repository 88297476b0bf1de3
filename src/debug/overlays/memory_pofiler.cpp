/*
 * Rewrites one text with the process and heap memory on every update while the component is
 * enabled, and does nothing when no text is set.
 */
#include "debug/overlays/memory_pofiler.h"

#include "engine/base/format.h"
#include "engine/device/system_info.h"
#include "engine/reflect/register.h"
#include "engine/ui/graphics/text.h"

QUOR_REGISTER(MemoryPofiler) {
    QUOR_FIELDS(m_Text);
}

void MemoryPofiler::Update() {
    if (!m_Recording || !m_Text) return;
    m_Text->SetText(Format("SYS: {0}MB, GC: {1}MB", GetMegaByte(engine::SystemInfo::ProcessUsedBytes()),
                           GetMegaByte(engine::SystemInfo::HeapBytes())));
}
