// A scene with a real OpenGL ES 3.0 context of `width` x `height` pixels and the window's world
// and interface renderers on it, for tests of what they draw. Tests are skipped where no window
// can be opened (run them under Xvfb, as tests/e2e/window_screenshot.sh does).
#pragma once

#include <memory>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "app/window/leak_check.h"
#include "app/window/texture_cache.h"
#include "app/window/ui_renderer.h"
#include "app/window/world_renderer.h"
#include "engine/platform/screen.h"
#include "engine/render/render_settings.h"
#include "support/scene_test.h"

namespace app::window::testing {

class GlSceneTest : public engine::testing::SceneTest {
protected:
    GlSceneTest(int width, int height) : _width(width), _height(height) {}

    void SetUp() override {
        SceneTest::SetUp();
        LeakCheckPause pause;
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no display: " << SDL_GetError();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        _window = SDL_CreateWindow("renderer test", 0, 0, _width, _height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!_window) GTEST_SKIP() << "no window: " << SDL_GetError();
        _context = SDL_GL_CreateContext(_window);
        if (!_context) GTEST_SKIP() << "no OpenGL ES 3.0 context: " << SDL_GetError();
        engine::Screen::width = _width;
        engine::Screen::height = _height;
        engine::RenderSettings::Reset();
        textures = std::make_unique<TextureCache>();
        textures->Init();
        world = std::make_unique<WorldRenderer>();
        ui = std::make_unique<UiRenderer>();
        std::string error;
        ASSERT_TRUE(world->Init(*textures, error)) << error;
        ASSERT_TRUE(ui->Init(*textures, STONEFRONT_FONT_PATH, error)) << error;
    }
    void TearDown() override {
        LeakCheckPause pause;
        ui.reset();
        world.reset();
        textures.reset();
        if (_context) SDL_GL_DeleteContext(_context);
        if (_window) SDL_DestroyWindow(_window);
        SDL_Quit();
        SceneTest::TearDown();
    }
    // Whether SetUp got as far as working renderers (it skips without a display).
    bool Ready() const { return world && ui && !IsSkipped() && !HasFatalFailure(); }

    std::unique_ptr<TextureCache> textures;
    std::unique_ptr<WorldRenderer> world;
    std::unique_ptr<UiRenderer> ui;

private:
    int _width;
    int _height;
    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
};

}  // namespace app::window::testing
