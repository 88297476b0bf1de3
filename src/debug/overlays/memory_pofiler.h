#pragma once

#include <cstdint>

#include "engine/scene/behaviour.h"

namespace engine {
class Text;
} // namespace engine

/// A readout of the memory that the process holds and of what its allocator has handed out, in whole megabytes.
class MemoryPofiler : public engine::Behaviour {
    QUOR_TYPE(MemoryPofiler);

public:
    /// Bytes to whole megabytes, rounded toward zero.
    static int64_t GetMegaByte(int64_t bytes) { return bytes / 1048576; }

private:
    void OnEnable() override { m_Recording = true; }
    void OnDisable() override { m_Recording = false; }
    void Update() override;

    Ref<engine::Text> m_Text;
    bool m_Recording = false;
};
