/*
 * Turns in-memory pictures into GL textures and keeps one per picture until the picture is gone.
 * For checks the stored entry against the picture and uploads again when they differ, while
 * Collect drops entries whose weak reference has expired. Init makes the two built-in textures and
 * has to run before For, which falls back on the white one. Creation and deletion alike need the
 * GL context current.
 */
#include "app/window/texture_cache.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace app::window {

// The new texture stays bound to GL_TEXTURE_2D on return, so drawing code has to bind its own
// again.
GLuint CreateTexture(int width, int height, const void* rgba) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

TextureCache::~TextureCache() {
    for (auto& [key, entry] : _entries) glDeleteTextures(1, &entry.id);
    if (_white) glDeleteTextures(1, &_white);
    if (_particle) glDeleteTextures(1, &_particle);
}

void TextureCache::Init() {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    _white = CreateTexture(1, 1, white);

    // A disc that fades out towards its rim: puffs of dust and smoke, sparks.
    constexpr int kSide = 32;
    std::vector<std::uint8_t> disc(kSide * kSide * 4, 255);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / kSide * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / kSide * 2.0f - 1.0f;
            // Distance 0.5 from the centre gives alpha 255 * sqrt(0.5), stored as 180. The corners
            // lie beyond distance 1, where the clamp keeps a negative number out of the square
            // root.
            const float fade = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            disc[(y * kSide + x) * 4 + 3] = static_cast<std::uint8_t>(255.0f * std::sqrt(fade));
        }
    }
    _particle = CreateTexture(kSide, kSide, disc.data());
}

GLuint TextureCache::For(const std::shared_ptr<const engine::Texture2D>& texture) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0 ||
        texture->pixels().size() <
            static_cast<std::size_t>(texture->width()) * static_cast<std::size_t>(texture->height()) * 4)
        return _white;
    Entry& entry = _entries[texture.get()];
    // A new picture can be allocated at a dead one's address and so find its entry; the weak
    // reference tells the two apart.
    const bool sameSource = !entry.source.expired() && entry.source.lock() == texture;
    if (entry.id && sameSource && entry.pixels == texture->pixels().data() &&
        entry.width == texture->width() && entry.height == texture->height())
        return entry.id;
    if (entry.id) glDeleteTextures(1, &entry.id);
    entry.source = texture;
    entry.pixels = texture->pixels().data();
    entry.width = texture->width();
    entry.height = texture->height();
    // Rows run bottom-up in memory and in GL, so texture coordinates match sprite rects.
    entry.id = CreateTexture(entry.width, entry.height, entry.pixels);
    return entry.id;
}

void TextureCache::Collect() {
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace app::window
