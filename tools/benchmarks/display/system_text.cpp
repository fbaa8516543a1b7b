/*
 * Times the drawing of chat lines in the system font, once with plain words and once with
 * pictographs among them. Each frame gives every line another text before painting, so a line's
 * picture from the frame before cannot serve again. The constructor draws one frame ahead of the
 * measured ones.
 */
#include "benchmarks/figure.h"
#include "display/render/painter.h"
#include "display/stage.h"
#include "display/text/text_block.h"

#include <array>
#include <string>

namespace velmora::bench {
namespace {

constexpr int LINES = 40;
constexpr int FRAMES = 10;

/// A chat's lines in the system font, each written anew and so drawn again on every frame.
class ChatLines {
public:
    explicit ChatLines(std::array<std::string, 2> texts) : _texts(std::move(texts)) {
        _stage->setViewport(Stage::DESIGN_WIDTH, Stage::DESIGN_HEIGHT);
        for (int i = 0; i < LINES; ++i) {
            auto* line = _stage->add<SystemText>(SystemTextFormat{.size = 20});
            line->setPosition(20, 15 * i);
        }
        frame();
    }

    void frame() {
        const int frames = ++_frames;
        for (int i = 0; i < LINES; ++i)
            as<SystemText>(_stage->getChildAt(i))->setText(_texts[(i + frames) % 2] + std::to_string(i));
        _painter.paint(*_stage);
    }

    /// The milliseconds that drawing one line takes.
    double measure() {
        // A run draws 10 frames of 40 lines, so a best run of 4 ms gives 0.01 ms a line.
        return bestCpuMs(5,
                         [&] {
                             for (int i = 0; i < FRAMES; ++i)
                                 frame();
                         }) /
               (FRAMES * LINES);
    }

private:
    std::array<std::string, 2> _texts;
    Ref<Stage> _stage = make<Stage>();
    Painter _painter;
    int _frames = 0;
};

const Figure plainLine("system_text_line", "ms", [] {
    return ChatLines({"Anyone up for the tower tonight? We need two more heroes, line ",
                      "Thanks for the titan spheres! The clan war starts at nine, line "})
        .measure();
});

// To be read against system_text_line. The heart is two code points, a character and its variation
// selector, which an edit should keep together.
const Figure pictographLine("system_text_line_with_pictographs", "ms", [] {
    return ChatLines({"Anyone up for the tower tonight? 🔥🔥 We need two more 👍 line ",
                      "Thanks for the titan spheres! ❤️ The war starts at nine 🎉 line "})
        .measure();
});

} // namespace
} // namespace velmora::bench
