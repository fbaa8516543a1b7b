#include "display/render/renderer.h"

#include "base/strings.h"
#include "display/bitmap.h"
#include "display/render/draw_list.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <map>
#include <optional>
#include <span>
#include <unordered_map>

namespace velmora {
namespace {

constexpr int NONE = DrawState::NONE;
/// A layer's texture is freed after lying unused for this many frames.
constexpr int SPARE_TARGET_FRAMES = 30;
/// The most pages that a frame unpacks side by side, each on a thread of its own.
constexpr std::size_t UNPACKED_AT_ONCE = 4;

constexpr const char* GLSL_HEADER = "#version 300 es\nprecision highp float;\n";

constexpr const char* VERTEX_SHADER = R"(
layout(location = 0) in vec2 pixel;
layout(location = 1) in vec2 texel;
layout(location = 2) in vec4 tint;
uniform vec4 projection;
uniform mat3x2 toLocal;
out vec2 vUv;
out vec2 vPosition;
out vec4 vTint;
void main() {
    vUv = texel;
    vPosition = toLocal * vec3(pixel, 1.0);
    vTint = vec4(tint.rgb * tint.a, tint.a);
    gl_Position = vec4(pixel * projection.xy + projection.zw, 0.0, 1.0);
})";

constexpr const char* FRAGMENT_INPUTS = R"(
uniform sampler2D source;
uniform vec4 params[4];
uniform mat4 colorFactors;
uniform vec4 colorOffsets;
in vec2 vUv;
in vec2 vPosition;
in vec4 vTint;
out vec4 fragment;
)";

constexpr const char* PLAIN_SHADE = R"(
vec4 shade(vec2 uv, vec2 position) {
    vec4 texel = texture(source, uv);
    return uv.x < -0.5 ? vec4(1.0) : texel;
})";

constexpr const char* PLAIN_MAIN = R"(
void main() {
    fragment = shade(vUv, vPosition) * vTint;
})";

constexpr const char* RECOLORING_MAIN = R"(
void main() {
    vec4 color = shade(vUv, vPosition) * vTint;
    color.rgb /= max(color.a, 1e-4);
    color = clamp(colorFactors * color + colorOffsets, 0.0, 1.0);
    fragment = vec4(color.rgb * color.a, color.a);
})";

GLenum toGl(BlendFactor factor) {
    constexpr GLenum FACTORS[] = {GL_ZERO,      GL_ONE,
                                  GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR,
                                  GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA,
                                  GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR,
                                  GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA};
    return FACTORS[static_cast<int>(factor)];
}

void setBlendMode(BlendMode mode) {
    // Added light covers nothing, so it stays added light when it passes through a layer.
    if (mode == BlendMode::ADD)
        glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFunc(toGl(mode.source), toGl(mode.destination));
}

void premultiply(std::span<std::uint8_t> bytes) {
    for (std::uint8_t *p = bytes.data(), *end = p + bytes.size(); p != end; p += 4)
        if (p[3] != 255)
            for (int channel = 0; channel < 3; ++channel)
                p[channel] = std::uint8_t((p[channel] * p[3] + 127) / 255);
}

/// Which tiles of a picture are wholly opaque, a bit for each tile of 4 pixels a side.
class Opacity {
public:
    Opacity(std::span<const std::uint8_t> rgba, int width, int height)
        : _width(width),
          _height(height),
          _words((width + TILE * 64 - 1) / (TILE * 64)),
          _seeThrough(std::size_t(_words) * std::size_t((height + TILE - 1) / TILE)) {
        const std::uint8_t* pixel = rgba.data();
        for (int y = 0; y < height; ++y) {
            std::uint64_t* row = &_seeThrough[std::size_t(y / TILE) * _words];
            const auto mark = [&](int x) { row[x / (TILE * 64)] |= std::uint64_t(1) << (x / TILE % 64); };
            int x = 0;
            // A tile's row of pixels at a time, which halves the time of a pixel at a time.
            static_assert(TILE == 4);
            for (; x + TILE <= width; x += TILE, pixel += 4 * TILE) {
                std::array<std::uint8_t, 4 * TILE> bytes;
                std::memcpy(bytes.data(), pixel, bytes.size());
                if ((bytes[3] & bytes[7] & bytes[11] & bytes[15]) != 255)
                    mark(x);
            }
            for (; x < width; ++x, pixel += 4)
                if (pixel[3] != 255)
                    mark(x);
        }
    }

    /// Whether every pixel is opaque that smooth sampling reads within a rectangle given from 0 to 1.
    bool opaque(const Rect& uv) const {
        if (!std::isfinite(uv.x) || !std::isfinite(uv.y) || !std::isfinite(uv.right()) ||
            !std::isfinite(uv.bottom()))
            return false;
        const auto texels = [](double from, double to, int size) {
            return std::pair{std::clamp(std::floor(from * size) - 1, 0.0, double(size)),
                             std::clamp(std::ceil(to * size) + 1, 0.0, double(size))};
        };
        const auto [left, right] = texels(uv.x, uv.right(), _width);
        const auto [top, bottom] = texels(uv.y, uv.bottom(), _height);
        if (left >= right || top >= bottom)
            return false;
        const int firstColumn = int(left) / TILE, lastColumn = (int(right) - 1) / TILE;
        for (int row = int(top) / TILE; row <= (int(bottom) - 1) / TILE; ++row) {
            const std::uint64_t* words = &_seeThrough[std::size_t(row) * _words];
            for (int word = firstColumn / 64; word <= lastColumn / 64; ++word) {
                const int from = std::max(firstColumn - word * 64, 0);
                const int to = std::min(lastColumn - word * 64, 63);
                const std::uint64_t mask = (~std::uint64_t(0) >> (63 - to)) & (~std::uint64_t(0) << from);
                if (words[word] & mask)
                    return false;
            }
        }
        return true;
    }

private:
    static constexpr int TILE = 4;
    int _width, _height;
    int _words;
    std::vector<std::uint64_t> _seeThrough;
};

void unpremultiply(std::span<std::uint8_t> bytes) {
    for (std::uint8_t *p = bytes.data(), *end = p + bytes.size(); p != end; p += 4)
        if (p[3] != 255 && p[3] != 0)
            for (int channel = 0; channel < 3; ++channel)
                p[channel] = std::uint8_t(std::min(255, (p[channel] * 255 + p[3] / 2) / p[3]));
}

void makeOpaque(std::span<std::uint8_t> bytes) {
    for (std::uint8_t *p = bytes.data(), *end = p + bytes.size(); p != end; p += 4)
        p[3] = 255;
}

class GpuTexture {
public:
    GpuTexture(int width, int height, const void* pixels) : width(width), height(height) {
        GLint largest = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
        if (width > largest || height > largest)
            throw GraphicsError(
                concat("A texture of ", width, " by ", height, " is too large for this graphics card"));
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    }
    ~GpuTexture() { glDeleteTextures(1, &id); }
    GpuTexture(const GpuTexture&) = delete;
    GpuTexture& operator=(const GpuTexture&) = delete;

    std::size_t bytes() const { return std::size_t(4) * width * height; }

    GLuint id = 0;
    const int width;
    const int height;
};

/// A texture that can be drawn into.
class RenderTarget {
public:
    RenderTarget(int width, int height) : texture(width, height, nullptr) {
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.id, 0);
    }
    ~RenderTarget() { glDeleteFramebuffers(1, &framebuffer); }

    GpuTexture texture;
    GLuint framebuffer = 0;
    /// 0 while a layer of the current frame uses it.
    int idleFrames = 0;
    /// Whether it holds a layer of the window's picture, which the next frame may draw again only in part.
    bool kept = false;
};

class Program {
public:
    Program(const char* shade, bool recolors) : _id(glCreateProgram()) {
        attach(GL_VERTEX_SHADER, {GLSL_HEADER, VERTEX_SHADER});
        attach(GL_FRAGMENT_SHADER,
               {GLSL_HEADER, FRAGMENT_INPUTS, shade, recolors ? RECOLORING_MAIN : PLAIN_MAIN});
        glLinkProgram(_id);
        GLint linked = GL_FALSE;
        glGetProgramiv(_id, GL_LINK_STATUS, &linked);
        if (!linked) {
            char log[1024] = "";
            glGetProgramInfoLog(_id, sizeof log, nullptr, log);
            glDeleteProgram(_id);
            throw GraphicsError(concat("A shader does not compile: ", _compileLog, log));
        }
        glUseProgram(_id);
        _projection = glGetUniformLocation(_id, "projection");
        _toLocal = glGetUniformLocation(_id, "toLocal");
        _params = glGetUniformLocation(_id, "params");
        _colorFactors = glGetUniformLocation(_id, "colorFactors");
        _colorOffsets = glGetUniformLocation(_id, "colorOffsets");
    }
    ~Program() { glDeleteProgram(_id); }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    void use(const Matrix& projection) const {
        glUseProgram(_id);
        glUniform4f(_projection, float(projection.a), float(projection.d), float(projection.tx),
                    float(projection.ty));
    }

    void setEffect(const Effect& effect) const {
        const Matrix& m = effect.toLocal;
        const float toLocal[] = {float(m.a), float(m.b), float(m.c), float(m.d), float(m.tx), float(m.ty)};
        glUniformMatrix3x2fv(_toLocal, 1, GL_FALSE, toLocal);
        float params[16];
        for (int i = 0; i < 16; ++i)
            params[i] = float(effect.params[i / 4][i % 4]);
        glUniform4fv(_params, 4, params);
    }

    void setColorMatrix(const ColorMatrix& matrix) const {
        float factors[16];
        float offsets[4];
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column)
                factors[column * 4 + row] = float(matrix.values[row * 5 + column]);
            offsets[row] = float(matrix.values[row * 5 + 4] / 255);
        }
        glUniformMatrix4fv(_colorFactors, 1, GL_FALSE, factors);
        glUniform4fv(_colorOffsets, 1, offsets);
    }

private:
    void attach(GLenum type, std::initializer_list<const char*> sources) {
        const GLuint shader = glCreateShader(type);
        glShaderSource(shader, GLsizei(sources.size()), sources.begin(), nullptr);
        glCompileShader(shader);
        char log[1024] = "";
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        _compileLog += log;
        glAttachShader(_id, shader);
        glDeleteShader(shader);
    }

    GLuint _id;
    std::string _compileLog;
    GLint _projection, _toLocal, _params, _colorFactors, _colorOffsets;
};

/// Where draw calls go, and which rectangle of the frame that stands for.
struct Surface {
    GLuint framebuffer;
    int width;
    int height;
    Rect area;
    /// Whether rows count from the bottom, as the window's do; our textures count them from the top.
    bool bottomUp = false;

    /// From frame pixels to the surface's.
    Matrix toPixels() const {
        Matrix matrix = Matrix::translation(-area.x, -area.y).scale(width / area.width, height / area.height);
        return bottomUp ? matrix.scale(1, -1).translate(0, height) : matrix;
    }

    Matrix projection() const { return toPixels().scale(2.0 / width, 2.0 / height).translate(-1, -1); }

    void bind() const {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, width, height);
    }

    /// Each edge to the nearest pixel, so that clips which share an edge share it in pixels too.
    void clipTo(const Rect& clip) const {
        const Rect box = toPixels().transformBounds(clip.intersection(area));
        const auto left = GLint(std::lround(box.x)), top = GLint(std::lround(box.y));
        glScissor(left, top, GLsizei(std::lround(box.right()) - left),
                  GLsizei(std::lround(box.bottom()) - top));
    }

    void clear(std::optional<Color> color, const Rect& within) const {
        bind();
        clipTo(within);
        const Color rgb = color.value_or(COLOR_BLACK);
        glClearColor(float(redOf(rgb)) / 255, float(greenOf(rgb)) / 255, float(blueOf(rgb)) / 255,
                     color ? 1 : 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
};

/// The rectangles of the frame grown to whole texels of the surface, and merged where they then overlap, so
/// that no texel is drawn twice.
std::vector<Rect> texelAligned(const std::vector<Rect>& rects, const Surface& surface) {
    const Matrix toPixels = surface.toPixels();
    std::vector<Rect> texels;
    for (const Rect& rect : rects) {
        const Rect box = toPixels.transformBounds(rect.intersection(surface.area));
        if (box.isEmpty())
            continue;
        Rect grown = Rect::fromEdges(std::floor(box.x), std::floor(box.y), std::ceil(box.right()),
                                     std::ceil(box.bottom()));
        for (auto found = texels.begin(); found != texels.end();) {
            if (found->intersects(grown)) {
                grown = grown.united(*found);
                texels.erase(found);
                found = texels.begin();
            } else {
                ++found;
            }
        }
        texels.push_back(grown);
    }
    const Matrix toFrame = toPixels.inverted();
    for (Rect& rect : texels)
        rect = toFrame.transformBounds(rect);
    return texels;
}

} // namespace

class Renderer::Device {
public:
    Device() {
        if (!glGetString(GL_VERSION))
            throw GraphicsError("Drawing needs an OpenGL context; open a Window first");
        glGenVertexArrays(1, &_vertexArray);
        glGenBuffers(1, &_vertexBuffer);
        glGenBuffers(1, &_indexBuffer);
        glBindVertexArray(_vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
        declareAttribute(0, 2, GL_FLOAT, offsetof(Vertex, x));
        declareAttribute(1, 2, GL_FLOAT, offsetof(Vertex, u));
        declareAttribute(2, 4, GL_UNSIGNED_BYTE, offsetof(Vertex, rgba));
        _nearest = makeSampler(GL_NEAREST);
        _linear = makeSampler(GL_LINEAR);
    }

    ~Device() {
        glDeleteSamplers(1, &_nearest);
        glDeleteSamplers(1, &_linear);
        glDeleteBuffers(1, &_vertexBuffer);
        glDeleteBuffers(1, &_indexBuffer);
        glDeleteVertexArrays(1, &_vertexArray);
    }

    void draw(const DrawList& list, GLuint framebuffer, std::optional<Color> background) {
        releaseUnused();
        uploadFirstUses(list);
        draw(list, {framebuffer, list.width, list.height, {0, 0, double(list.width), double(list.height)}},
             background, {{0, 0, double(list.width), double(list.height)}});
    }

    std::vector<Rect> drawToWindow(const DrawList& list, Color background, bool show, WindowPicture picture) {
        releaseUnused();
        uploadFirstUses(list);
        // The window has no alpha of its own, which a blend that reads it would miss.
        if (picture == WindowPicture::Kept && readsFramesAlpha(list))
            picture = WindowPicture::Lost;
        const bool inPlace = picture == WindowPicture::Kept;
        const bool sameFrame =
            _windowPicture == picture && _windowWidth == list.width && _windowHeight == list.height;
        if (inPlace)
            _window.reset();
        else if (!sameFrame || !_window)
            _window = std::make_unique<RenderTarget>(list.width, list.height);
        const bool comparable =
            sameFrame && _windowBackground == background && _windowUploads == _uploadChanges;
        const OpaqueTest opaque = [this](const Texture* root, const Rect& uv) {
            const auto found = _uploads.find(root);
            return found != _uploads.end() && found->second.opacity.opaque(uv);
        };
        const Rect whole{0, 0, double(list.width), double(list.height)};
        const Changes changes = comparable ? changesBetween(_windowList, list, opaque)
                                           : Changes{{whole}, {}, coversOf(list, opaque)};
        const std::vector<Rect>& areas = changes.frame;
        if (!areas.empty()) {
            // Its rows run as the window's do, so that `copyFrameToWindow` is a plain copy: one that turned
            // the picture over cost a software renderer as much as drawing an idle town.
            const Surface frame{inPlace ? 0 : _window->framebuffer, list.width, list.height, whole, true};
            // A frame drawn anew is drawn from the latest cover on wherever one lies: in a battle, the ground
            // and the ridges hide much of the sky and of one another.
            const std::vector<Cover>& covers = changes.covers;
            const bool everything = areas.size() == 1 && areas.front() == frame.area;
            draw(list, frame, background, everything ? splitAtCovers(frame.area, covers) : areas, covers,
                 Layers::Kept, comparable ? &changes.layers : nullptr);
            rememberWindowFrame(list, background, picture);
        }
        if (areas.empty() && !show)
            return {};
        if (inPlace)
            return show ? std::vector{whole} : areas;
        copyFrameToWindow(list.width, list.height);
        return {whole};
    }

    std::size_t textureBytes() const {
        std::size_t total = 0;
        for (const auto& [key, upload] : _uploads)
            total += upload.gpu->bytes();
        for (const auto& target : _targets)
            total += target->texture.bytes();
        if (_window)
            total += _window->texture.bytes();
        return total;
    }

private:
    /// Whether the layers of the window's picture may be drawn into again.
    enum class Layers { Fresh, Kept };

    /// A layer of the frame being drawn, and where its calls draw, in whole texels.
    struct LayerDrawing {
        RenderTarget* target = nullptr;
        Surface surface{};
        std::vector<Rect> within;
    };

    /// Draws only within the areas of the frame. A layer is drawn whole, unless it is kept from the window's
    /// last picture and its changes are given: then only where it changed, and not at all where it did not.
    /// Within an area that a cover hides whole, nothing is drawn before the cover.
    void draw(const DrawList& list, const Surface& frame, std::optional<Color> background,
              const std::vector<Rect>& areas, const std::vector<Cover>& covers = {},
              Layers layers = Layers::Fresh, const std::vector<std::vector<Rect>>* layerChanges = nullptr) {
        glEnable(GL_BLEND);
        glEnable(GL_SCISSOR_TEST);
        uploadQuads(list.vertices);
        _layers.assign(list.layers.size(), {});

        const Rect whole{0, 0, double(list.width), double(list.height)};
        const bool everywhere = areas.size() == 1 && areas.front() == whole;
        // In an area that a cover hides whole, drawing starts at that quad, the latest such.
        std::vector<const Cover*> firstCovers(areas.size(), nullptr);
        for (const Cover& cover : covers)
            for (std::size_t at = 0; at < areas.size(); ++at)
                if (cover.area.intersection(areas[at]) == areas[at])
                    firstCovers[at] = &cover;
        for (const Rect& area : areas)
            frame.clear(background, area);
        // Areas that tile the frame, as those cut at its covers do, are drawn as one from the call after the
        // last cover that any of them starts from: a pass for each would cost the driver as much as it
        // spares.
        double tiled = 0;
        std::size_t drawnWhole = list.calls.size();
        for (const Rect& area : areas)
            tiled += area.width * area.height;
        if (tiled == whole.width * whole.height) {
            drawnWhole = 0;
            for (const Cover* cover : firstCovers)
                if (cover)
                    drawnWhole = std::max(drawnWhole, cover->call + 1);
        }
        std::size_t position = 0;
        for (std::size_t index = 0; index < list.calls.size(); position += list.calls[index++].quadCount) {
            const DrawCall& call = list.calls[index];
            if (call.state.targetLayer != NONE) {
                const LayerDrawing& layer = layerDrawing(list, call.state.targetLayer, layers, layerChanges);
                for (const Rect& within : layer.within)
                    if (const Rect clip = call.state.clip.intersection(within); !clip.isEmpty())
                        execute(list, call, layer.surface, clip);
                continue;
            }
            if (everywhere || index >= drawnWhole) {
                execute(list, call, frame, call.state.clip);
                continue;
            }
            const Rect reach = boundsOf(list, call).intersection(call.state.clip);
            for (std::size_t at = 0; at < areas.size(); ++at) {
                const Cover* cover = firstCovers[at];
                const Rect clip = reach.intersection(areas[at]);
                if (clip.isEmpty() || (cover && index < cover->call))
                    continue;
                DrawCall from = call;
                if (cover && index == cover->call) {
                    from.firstQuad += cover->quad - position;
                    from.quadCount -= cover->quad - position;
                }
                execute(list, from, frame, clip);
            }
        }
        frame.bind();
    }

    /// Whether a call drawn into the frame blends by the alpha that the frame holds.
    static bool readsFramesAlpha(const DrawList& list) {
        const auto readsAlpha = [](BlendFactor factor) {
            return factor == BlendFactor::DestinationAlpha || factor == BlendFactor::OneMinusDestinationAlpha;
        };
        return std::ranges::any_of(list.calls, [&](const DrawCall& call) {
            const BlendMode mode = call.state.blendMode;
            return call.state.targetLayer == NONE &&
                   (readsAlpha(mode.source) || readsAlpha(mode.destination));
        });
    }

    static Rect boundsOf(const DrawList& list, const DrawCall& call) {
        const Vertex* vertex = &list.vertices[call.firstQuad * 4];
        float left = vertex->x, top = vertex->y, right = left, bottom = top;
        for (const Vertex* end = vertex + call.quadCount * 4; vertex != end; ++vertex) {
            left = std::min(left, vertex->x);
            top = std::min(top, vertex->y);
            right = std::max(right, vertex->x);
            bottom = std::max(bottom, vertex->y);
        }
        return Rect::fromEdges(std::floor(left), std::floor(top), std::ceil(right), std::ceil(bottom));
    }

    struct Upload {
        WeakRef<Texture> source;
        std::unique_ptr<GpuTexture> gpu;
        Opacity opacity;
    };

    static void declareAttribute(GLuint index, GLint size, GLenum type, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, type, type != GL_FLOAT, sizeof(Vertex),
                              reinterpret_cast<const void*>(offset));
    }

    static GLuint makeSampler(GLint filter) {
        GLuint sampler = 0;
        glGenSamplers(1, &sampler);
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, filter);
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, filter);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return sampler;
    }

    /// Runs before each frame, so a new texture at a freed one's address never finds the old pixels.
    void releaseUnused() {
        _uploadChanges += std::erase_if(_uploads, [](const auto& entry) {
            const Texture* source = entry.second.source.get();
            return !source || source->isDisposed();
        });
        std::erase_if(_targets, [](const auto& target) {
            return !target->kept && ++target->idleFrames > SPARE_TARGET_FRAMES;
        });
    }

    /// Drawing uploads a texture when it is first used; a new one, or one let go, may change pixels that the
    /// lists cannot tell apart, such as those of a texture at a freed one's address. So a frame of the window
    /// uploads them before it is compared with the last, which an upload makes incomparable. Their pages are
    /// unpacked side by side, a few at a time, which bounds the pixels held at once: the town's first picture
    /// unpacks four, the largest of them two fifths of the work.
    void uploadFirstUses(const DrawList& list) {
        std::vector<const Texture*> roots;
        for (const DrawCall& call : list.calls) {
            if (call.sourceLayer != NONE || !call.texture || call.texture->isDisposed())
                continue;
            const Texture* root = &call.texture->root();
            if (!_uploads.contains(root) && std::ranges::find(roots, root) == roots.end())
                roots.push_back(root);
        }
        if (roots.empty())
            return;
        // Each group ends before the page that would be one too many to unpack at once.
        const std::span<const Texture* const> all(roots);
        std::size_t first = 0;
        std::size_t packed = 0;
        for (std::size_t at = 0; at < all.size(); ++at) {
            if (!all[at]->bitmap()->isPacked() || ++packed <= UNPACKED_AT_ONCE)
                continue;
            upload(all.subspan(first, at - first));
            first = at;
            packed = 1;
        }
        upload(all.subspan(first));
    }

    /// Unpacks the textures' pages side by side, and has the driver copy each.
    void upload(std::span<const Texture* const> roots) {
        std::vector<const Bitmap*> bitmaps;
        for (const Texture* root : roots)
            bitmaps.push_back(root->bitmap());
        std::vector<std::optional<Opacity>> opacities(roots.size());
        std::vector<std::vector<std::uint8_t>> pixels =
            Bitmap::takePixels(bitmaps, [&](std::size_t at, std::vector<std::uint8_t>& rgba) {
                opacities[at].emplace(rgba, bitmaps[at]->width(), bitmaps[at]->height());
                premultiply(rgba);
            });
        for (std::size_t at = 0; at < roots.size(); ++at) {
            auto gpu =
                std::make_unique<GpuTexture>(bitmaps[at]->width(), bitmaps[at]->height(), pixels[at].data());
            pixels[at] = {};
            _uploads.emplace(roots[at], Upload{const_cast<Texture*>(roots[at]), std::move(gpu),
                                               std::move(*opacities[at])});
            ++_uploadChanges;
        }
    }

    /// What the next frame of the window is compared with: its layers, list, background, uploads and size.
    void rememberWindowFrame(const DrawList& list, Color background, WindowPicture picture) {
        keepLayers();
        _windowList = list;
        _windowBackground = background;
        _windowUploads = _uploadChanges;
        _windowPicture = picture;
        _windowWidth = list.width;
        _windowHeight = list.height;
    }

    /// Copies the frame kept for a window that loses its picture onto the window, whole.
    void copyFrameToWindow(int width, int height) const {
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _window->framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    /// Holds the layers of the window's picture for the next, and lets go of those of the last.
    void keepLayers() {
        for (RenderTarget* target : _keptLayers)
            if (target)
                target->kept = false;
        _keptLayers.clear();
        for (const LayerDrawing& layer : _layers) {
            _keptLayers.push_back(layer.target);
            if (layer.target)
                layer.target->kept = true;
        }
    }

    void uploadQuads(const std::vector<Vertex>& vertices) {
        glBindVertexArray(_vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(),
                     GL_STREAM_DRAW);
        if (vertices.size() <= _indexedVertices)
            return;
        _indexedVertices = vertices.size() * 2;
        std::vector<GLuint> indices;
        for (GLuint i = 0; i < _indexedVertices; i += 4)
            indices.insert(indices.end(), {i, i + 1, i + 2, i + 1, i + 3, i + 2});
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLuint)), indices.data(),
                     GL_STATIC_DRAW);
    }

    GLuint textureId(const Texture* texture) {
        if (!texture || texture->isDisposed())
            return 0;
        const Texture* root = &texture->root();
        auto found = _uploads.find(root);
        if (found == _uploads.end()) {
            upload(std::span(&root, 1));
            found = _uploads.find(root);
        }
        return found->second.gpu->id;
    }

    RenderTarget& takeTarget(int width, int height) {
        for (const auto& target : _targets) {
            if (!target->kept && target->idleFrames > 0 && target->texture.width == width &&
                target->texture.height == height) {
                target->idleFrames = 0;
                return *target;
            }
        }
        return *_targets.emplace_back(std::make_unique<RenderTarget>(width, height));
    }

    /// A layer gets its texture when the frame first draws into it, and is cleared where it is drawn.
    const LayerDrawing& layerDrawing(const DrawList& list, int index, Layers layers,
                                     const std::vector<std::vector<Rect>>* changes) {
        LayerDrawing& drawing = _layers[std::size_t(index)];
        if (drawing.target)
            return drawing;
        const Layer& layer = list.layers[std::size_t(index)];
        RenderTarget* kept = layers == Layers::Kept && std::size_t(index) < _keptLayers.size()
                                 ? _keptLayers[std::size_t(index)]
                                 : nullptr;
        if (kept &&
            (kept->texture.width != layer.textureWidth || kept->texture.height != layer.textureHeight))
            kept = nullptr;
        drawing.target = kept ? kept : &takeTarget(layer.textureWidth, layer.textureHeight);
        drawing.target->idleFrames = 0;
        drawing.surface = {drawing.target->framebuffer, layer.textureWidth, layer.textureHeight, layer.area};
        drawing.within = kept && changes ? texelAligned((*changes)[std::size_t(index)], drawing.surface)
                                         : std::vector{layer.area};
        for (const Rect& within : drawing.within)
            drawing.surface.clear(std::nullopt, within);
        return drawing;
    }

    void bindTexture(GLuint unit, GLuint texture, Smoothing smoothing) const {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, texture);
        glBindSampler(unit, smoothing == Smoothing::None ? _nearest : _linear);
    }

    void execute(const DrawList& list, const DrawCall& call, const Surface& surface, const Rect& clip) {
        const DrawState& state = call.state;
        const Effect* effect = state.effect == NONE ? nullptr : &list.effects[state.effect];
        const bool recolors = state.colorMatrix != NONE;
        const char* shade = effect ? effect->code : PLAIN_SHADE;
        const Program& program = _programs.try_emplace({shade, recolors}, shade, recolors).first->second;

        // Uploading disturbs the binding, so the texture is found before it is bound.
        const GLuint source =
            call.sourceLayer == NONE ? textureId(call.texture) : _layers[call.sourceLayer].target->texture.id;
        bindTexture(0, source, call.smoothing);

        surface.bind();
        surface.clipTo(clip);
        setBlendMode(state.blendMode);
        program.use(surface.projection());
        if (effect)
            program.setEffect(*effect);
        if (recolors)
            program.setColorMatrix(list.colorMatrices[state.colorMatrix]);
        glDrawElements(GL_TRIANGLES, GLsizei(call.quadCount * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(call.firstQuad * 6 * sizeof(GLuint)));
    }

    GLuint _vertexArray = 0, _vertexBuffer = 0, _indexBuffer = 0;
    GLuint _nearest = 0, _linear = 0;
    std::size_t _indexedVertices = 0;
    std::map<std::pair<const char*, bool>, Program> _programs;
    std::unordered_map<const Texture*, Upload> _uploads;
    std::vector<std::unique_ptr<RenderTarget>> _targets;
    std::vector<LayerDrawing> _layers;
    /// The textures of the layers of the window's picture, by their place in its list.
    std::vector<RenderTarget*> _keptLayers;
    /// Textures uploaded and let go so far.
    std::uint64_t _uploadChanges = 0;
    /// The frame kept for a window that loses its picture, and the list, background and textures that the
    /// window's picture was drawn from, and where and how large it is.
    std::unique_ptr<RenderTarget> _window;
    DrawList _windowList;
    WindowPicture _windowPicture = WindowPicture::Lost;
    int _windowWidth = 0;
    int _windowHeight = 0;
    Color _windowBackground = COLOR_BLACK;
    std::uint64_t _windowUploads = 0;
};

Renderer::Renderer() : _device(std::make_unique<Device>()) {}

Renderer::~Renderer() = default;

std::vector<Rect> Renderer::drawToWindow(const DrawList& list, Color background, bool show,
                                         WindowPicture picture) {
    if (list.width <= 0 || list.height <= 0)
        return {};
    return _device->drawToWindow(list, background, show, picture);
}

Ref<Bitmap> Renderer::drawToBitmap(const DrawList& list, std::optional<Color> background) {
    auto bitmap = make<Bitmap>(list.width, list.height);
    if (bitmap->bytes().empty())
        return bitmap;
    const RenderTarget target(list.width, list.height);
    _device->draw(list, target.framebuffer, background);
    glReadPixels(0, 0, list.width, list.height, GL_RGBA, GL_UNSIGNED_BYTE, bitmap->bytes().data());
    if (background)
        makeOpaque(bitmap->bytes());
    else
        unpremultiply(bitmap->bytes());
    return bitmap;
}

std::size_t Renderer::textureBytes() const {
    return _device->textureBytes();
}

} // namespace velmora
