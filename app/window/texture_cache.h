// GL textures for the pictures the engine holds in memory (engine::Texture2D), uploaded on
// first use and again when their pixels are replaced, plus the plain white texture that flat
// colours are drawn with and the soft disc of particles.
#pragma once

#include <memory>
#include <unordered_map>

#include <GLES3/gl3.h>

#include "engine/render/texture_2d.h"

namespace app::window {

class TextureCache {
public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    void Init();
    GLuint white() const { return _white; }
    GLuint particle() const { return _particle; }
    // The texture for `texture`; white when it is absent or empty.
    GLuint For(const std::shared_ptr<const engine::Texture2D>& texture);
    // Drops the textures of pictures that no longer exist (once a frame).
    void Collect();

private:
    struct Entry {
        std::weak_ptr<const engine::Texture2D> source;
        const std::uint8_t* pixels = nullptr;  // the pixel block uploaded last
        int width = 0;
        int height = 0;
        GLuint id = 0;
    };
    std::unordered_map<const engine::Texture2D*, Entry> _entries;
    GLuint _white = 0;
    GLuint _particle = 0;
};

// Creates an RGBA texture with linear filtering and clamped edges.
GLuint CreateTexture(int width, int height, const void* rgba);

}  // namespace app::window
