/*
 * Times the work of a UI frame on one canvas of 250 labelled images. The screen is built and run
 * through one untimed frame, then each iteration steps the frame loop and collects the canvas's
 * draw lists into a single queue. Both registered benchmarks run this same engine code and differ
 * only in whether the layout and the painter are invalidated before each step.
 */
#include <benchmark/benchmark.h>

#include "engine/base/format.h"
#include "engine/gfx/sprite.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_painter.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/layout/layout.h"
#include "engine/ui/layout/layout_group.h"
#include "support/allocations.h"

using namespace engine;

namespace {

/// A grid of 250 sliced images, each with a text.
Ref<Canvas> BuildScreen() {
    const auto sprite = New<Sprite>(New<Texture>(Bitmap(32, 32)));
    sprite->Border = {8, 8, 8, 8};

    const auto root = SceneObject::Create("Canvas", TypeOf<RectTransform>());
    const auto canvas = root->AddComponent<Canvas>();
    root->AddComponent<GridLayoutGroup>()->SetCellSize({100, 72});
    for (int i = 0; i < 250; ++i) {
        const auto cell = SceneObject::Create("Cell", root->GetTransform());
        cell->AddComponent<Image>()->SetSprite(sprite);
        SceneObject::Create("Label", cell->GetTransform())->AddComponent<Text>()->SetText(Concat("x", i));
    }
    return canvas;
}

/// All that a frame does before the GPU is called. A full rebuild lays out and paints everything, but shapes no text
/// anew.
void UiFrame(benchmark::State& state, bool rebuild) {
    const Ref<Canvas> canvas = BuildScreen();
    DrawQueue queue;
    const auto runFrame = [&] {
        if (rebuild) {
            Layout::MarkForRebuild(*canvas->GetRectTransform());
            canvas->Painter().Invalidate();
        }
        FrameLoop::Step(0.02f);
        // The queue lives across frames, so without this the entries would pile up and the
        // draw-call count would grow with the iterations.
        queue.Clear();
        DrawQueue::Collecting()(queue);
    };
    // Run before the counter starts, so that the first frame's layout and painting count neither
    // as time nor as allocations.
    runFrame();

    const AllocationCounter allocations;
    for (auto _ : state) runFrame();
    const auto allocated = static_cast<double>(allocations.Count());
    state.counters["allocations"] = benchmark::Counter(allocated, benchmark::Counter::kAvgIterations);
    size_t drawCalls = 0;
    // The queue still holds the last frame's entries, so this is one frame's batches, not a sum.
    for (const DrawQueue::Entry& entry : queue.Entries()) drawCalls += entry.List->Batches().size();
    state.counters["draw_calls"] = static_cast<double>(drawCalls);
    Scene::UnloadAll();
    FrameLoop::RequestRelease();
}

BENCHMARK_CAPTURE(UiFrame, quor, false)->Name("UiIdleFrame/quor");
BENCHMARK_CAPTURE(UiFrame, peer, true)->Name("UiIdleFrame/peer");

} // namespace
