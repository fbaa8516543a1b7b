/*
 * Draws a swarm of moving sprites without a window and reports the CPU time, draw calls and
 * allocations of a frame. To count allocations it replaces the global operator new and delete,
 * which takes effect in the whole program this file is linked into. The figures share the swarm,
 * whose constructor draws a first frame before anything is measured.
 */
#include "benchmarks/figure.h"
#include "display/image.h"
#include "display/render/painter.h"
#include "display/stage.h"

#include <cstdlib>

namespace {
// It counts for the whole program and is not reset, so only the difference between two readings
// means anything.
std::size_t allocationCount = 0;
}

// The default array form calls this one and is counted as well; the forms for over-aligned types
// are not.
void* operator new(std::size_t size) {
    ++allocationCount;
    if (void* memory = std::malloc(size))
        return memory;
    throw std::bad_alloc();
}

// Has to match the malloc above: the two can only be changed together.
void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace velmora::bench {
namespace {

constexpr int SPRITES = 5000;
constexpr int FRAMES = 100;

/// Sprites of one atlas that all move and turn on every frame, none of them off the screen.
class Swarm {
public:
    Swarm() {
        _stage->setViewport(Stage::DESIGN_WIDTH, Stage::DESIGN_HEIGHT);
        const auto atlas = Texture::fromColor(512, 512, 0xFFFFFFFF);
        // The atlas holds 16 by 16 cells of 32 pixels: sprite 17 takes the cell at (32, 32), and
        // sprite 256 starts again at (0, 0).
        for (int i = 0; i < SPRITES; ++i)
            _stage->add<Image>(atlas->subTexture({i % 16 * 32.0, i / 16 % 16 * 32.0, 32, 32}));
        frame();
    }

    const DrawList& frame() {
        // Starting from the frame's number moves each sprite one step a frame: the first has step
        // 8 in frame 1 and so stands at (58, 58), then at (59, 59).
        int step = ++_frames;
        for (const auto& sprite : _stage->children()) {
            step += 7;
            sprite->setPosition(50 + step % 1000, 50 + step % 541);
            sprite->setRotation(step % 628 / 100.0);
        }
        _stage->advanceTime(1.0 / 60);
        return _painter.paint(*_stage);
    }

    void run() {
        for (int i = 0; i < FRAMES; ++i)
            frame();
    }

private:
    Ref<Stage> _stage = make<Stage>();
    Painter _painter;
    int _frames = 0;
};

const Figure frameCpu("frame_cpu_5000_sprites", "ms", [] {
    Swarm swarm;
    return bestCpuMs(5, [&] { swarm.run(); }) / FRAMES;
});

const Figure drawCalls("draw_calls_5000_sprites", "calls",
                       [] { return double(Swarm().frame().calls.size()); });

const Figure allocations("allocations_5000_sprites", "per frame", [] {
    Swarm swarm;
    // Read after the swarm is built, so that its set-up is left out.
    const std::size_t before = allocationCount;
    swarm.run();
    return double(allocationCount - before) / FRAMES;
});

} // namespace
} // namespace velmora::bench
