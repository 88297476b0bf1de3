#pragma once

#include <string>
#include <vector>

#include "core/pools/object_pool.h"

class AppliedStats;

/// Something whose stats the cheat menu's stat page can show.
class IStatDebuggable : public virtual Object {
public:
    virtual std::string StatDebugName() const = 0;
    /// Shown above the stats.
    virtual std::vector<std::string> StatDebugLines() const = 0;
    virtual PooledHandle<AppliedStats> StatDebugHandle() const = 0;
};

namespace StatDebuggableUtil {

inline constexpr float KEY_WIDTH = 150;
inline constexpr float TOTAL_WIDTH = 40;

/// Draws the page in the current GUI pass: the name, then either "Stats Disposed" or the extra lines and one row per
/// stat with its key, its modified value and the rest of its inspection lines, one under another.
void DrawStats(const IStatDebuggable& draw);

} // namespace StatDebuggableUtil
