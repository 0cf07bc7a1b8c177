// app::RunWindow: the SDL2 window with an OpenGL ES 3.0 context around the runner's frames.
// Each frame: SDL events into engine::Input (and focus, resizes, quitting), the runner's
// frame, the world and the interface drawn, screenshots taken, the picture shown, then a
// sleep until the target frame rate's next frame is due. While the window cannot be seen
// (minimised, hidden, the app in the background) it draws nothing and sleeps until SDL has
// an event for it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include <SDL.h>
#include <GLES3/gl3.h>

#include "app/front_end.h"
#include "app/window/font_lookup.h"
#include "app/window/frame_pacer.h"
#include "app/window/leak_check.h"
#include "app/window/mixer_audio_backend.h"
#include "app/window/screenshot.h"
#include "app/window/texture_cache.h"
#include "app/window/ui_renderer.h"
#include "app/window/unit_portraits.h"
#include "app/window/window_input.h"
#include "app/window/window_lifecycle.h"
#include "app/window/window_settings.h"
#include "app/window/world_renderer.h"
#include "engine/audio/audio_backend.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/screen.h"

namespace app {

namespace {

constexpr int kDefaultWidth = 1280;
constexpr int kDefaultHeight = 720;
constexpr double kMaxRealFrameSeconds = 1.0;  // a stall (dragging the window) counts as one second

// The folder of the running executable, where an install's share/ folder is found.
std::string ExecutableDir() {
    char* base = SDL_GetBasePath();
    if (!base) return "";
    std::string dir = base;
    SDL_free(base);
    return dir;
}

// Everything the window owns, released in the right order: GL objects before the context,
// the context before the window, the sound backend before SDL's audio goes.
struct WindowSession {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool audioInstalled = false;
    window::MixerAudioBackend* audio = nullptr;  // owned by the engine while installed
    std::unique_ptr<window::TextureCache> textures;
    std::unique_ptr<window::WorldRenderer> world;
    std::unique_ptr<window::UiRenderer> ui;
    std::unique_ptr<window::UnitPortraits> portraits;

    ~WindowSession() {
        window::LeakCheckPause pause;
        if (audioInstalled) engine::AudioBackend::Install(nullptr);  // closes the device
        ui.reset();
        portraits.reset();
        world.reset();
        textures.reset();
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

bool IsGles3() {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return version && std::strncmp(version, "OpenGL ES 3", 11) == 0;
}

// The display's refresh rate in frames per second, 0 when unknown.
int DisplayRate(SDL_Window* window) {
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(window, &mode) != 0) return 0;
    return mode.refresh_rate;
}

void SaveScreenshot(const std::string& path, int width, int height) {
    const std::string error = window::WritePng(path, width, height, window::ReadFramebuffer(width, height));
    if (error.empty()) engine::Log("Screenshot saved to " + path);
    else engine::Log("The screenshot was not saved: " + error);
}

}  // namespace

std::optional<int> RunWindow(const Options& options, const FrameFunction& frame) {
    const window::WindowSettings settings = window::SettingsFrom(options);
    std::optional<window::LeakCheckPause> startUp(std::in_place);  // drivers load here
    // GLES through EGL on X11 too, the same path as on phones; touches stay touches and the
    // mouse stays the mouse (the event system reads either).
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        engine::Log(std::string("The window does not open: ") + SDL_GetError());
        SDL_Quit();
        return std::nullopt;
    }
    WindowSession session;
    // Without a display SDL falls back to drawing off screen: nobody would see the game, so
    // that counts as no window unless it was asked for (pictures without a display).
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "offscreen") == 0 &&
        !(requested && std::strstr(requested, "offscreen"))) {
        engine::Log("The window does not open: no display");
        return std::nullopt;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    const int width = options.size ? options.size->first : kDefaultWidth;
    const int height = options.size ? options.size->second : kDefaultHeight;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    session.window = SDL_CreateWindow("Stonefront", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                      height, flags);
    if (!session.window) {
        engine::Log(std::string("The window does not open: ") + SDL_GetError());
        return std::nullopt;
    }
    session.context = SDL_GL_CreateContext(session.window);
    if (!session.context || !IsGles3()) {
        engine::Log(std::string("The window has no OpenGL ES 3.0 context: ") +
                    (session.context ? reinterpret_cast<const char*>(glGetString(GL_VERSION)) : SDL_GetError()));
        return std::nullopt;
    }
    // Synchronised with the display where the driver allows it; the pacer below keeps the
    // game's target frame rate either way.
    const bool vsync = SDL_GL_SetSwapInterval(1) == 0;

    std::string error;
    session.textures = std::make_unique<window::TextureCache>();
    session.textures->Init();
    session.world = std::make_unique<window::WorldRenderer>();
    session.ui = std::make_unique<window::UiRenderer>();
    session.portraits = std::make_unique<window::UnitPortraits>();
    session.ui->namedTexture = [portraits = session.portraits.get()](const std::string& key) {
        return portraits->Find(key);
    };
    const auto font = window::FindInterfaceFont(ExecutableDir(), STONEFRONT_FONT_PATH);
    if (!session.world->Init(*session.textures, error) ||
        !session.ui->Init(*session.textures, font ? font->path : std::string(), error)) {
        engine::Log("The window cannot draw: " + error);
        return std::nullopt;
    }

    if (auto audio = window::MixerAudioBackend::Open()) {
        session.audio = audio.get();
        engine::AudioBackend::Install(std::move(audio));
        session.audioInstalled = true;
    }

    startUp.reset();

    window::WindowInput input;
    window::WindowLifecycle lifecycle;
    window::FramePacer pacer;
    bool ranUnseenFrame = false;  // a frame ran since the window went out of sight
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    double realSeconds = 0.0;  // since the first frame
    bool screenshotTaken = false;
    std::int64_t framesRun = 0;
    int statsFrames = 0;
    double statsSeconds = 0.0;
    int lastDrawCalls = 0;
    std::int64_t lastTriangles = 0;
    double drawSeconds = 0.0;  // CPU time of building and submitting the frames counted

    while (true) {
        // Out of sight, one frame runs (the game sees the focus go and pauses), then the
        // window sleeps until SDL has an event for it; the time asleep is no frame's time.
        if (!lifecycle.visible() && ranUnseenFrame) {
            SDL_WaitEvent(nullptr);
            last = SDL_GetPerformanceCounter();
            pacer.Restart();
        }
        int windowWidth = 0, windowHeight = 0, drawableWidth = 0, drawableHeight = 0;
        SDL_GetWindowSize(session.window, &windowWidth, &windowHeight);
        SDL_GL_GetDrawableSize(session.window, &drawableWidth, &drawableHeight);
        input.SetGeometry(windowWidth, windowHeight, drawableWidth, drawableHeight);

        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) return 0;
            switch (lifecycle.Handle(event)) {
                case window::WindowLifecycle::Change::FocusLost:
                    // Nothing is pressed for the game while it is away; the sound waits.
                    input.CancelTouches();
                    if (session.audio) session.audio->SetMuted(true);
                    break;
                case window::WindowLifecycle::Change::FocusGained:
                    if (session.audio) session.audio->SetMuted(false);
                    break;
                case window::WindowLifecycle::Change::None: break;
            }
            input.Queue(event);
        }
        const bool visible = lifecycle.visible();
        ranUnseenFrame = !visible;
        if (drawableWidth > 0 && drawableHeight > 0) {
            engine::Screen::width = drawableWidth;
            engine::Screen::height = drawableHeight;
        }
        input.Apply();

        const Uint64 now = SDL_GetPerformanceCounter();
        const double realDelta = std::min(static_cast<double>(now - last) / static_cast<double>(frequency),
                                          kMaxRealFrameSeconds);
        last = now;
        realSeconds += realDelta;
        if (auto code = frame(static_cast<float>(realDelta))) return *code;
        ++framesRun;
        if (session.audio) session.audio->Collect();

        if (!visible) continue;  // no drawing into a window nobody sees (phones forbid it)

        const int w = std::max(engine::Screen::width, 1), h = std::max(engine::Screen::height, 1);
        session.world->Update(engine::Time::deltaTime);
        int drawCalls = 0;
        const Uint64 drawStart = SDL_GetPerformanceCounter();
        {
            window::LeakCheckPause pause;  // the GL driver keeps what it compiles on first use
            session.portraits->DrawRequested(*session.world);  // kinds the interface asked for
            drawCalls = session.world->Draw(w, h) + session.ui->Draw(w, h);
        }
        drawSeconds += static_cast<double>(SDL_GetPerformanceCounter() - drawStart) / static_cast<double>(frequency);
        session.textures->Collect();
        lastDrawCalls = drawCalls;
        lastTriangles = session.world->triangles();

        if (settings.screenshotAtSeconds && !screenshotTaken && realSeconds >= *settings.screenshotAtSeconds) {
            screenshotTaken = true;
            SaveScreenshot(settings.screenshotPath, w, h);
        }
        for (const auto& [shotFrame, path] : settings.screenshotFrames)
            if (shotFrame == framesRun) SaveScreenshot(path, w, h);
        if (input.TakeScreenshotRequest())
            SaveScreenshot(window::NewScreenshotPath(engine::Application::persistentDataPath()), w, h);
        SDL_GL_SwapWindow(session.window);

        if (settings.stats) {
            ++statsFrames;
            statsSeconds += realDelta;
            if (statsSeconds >= 1.0) {
                char drawMs[32];
                std::snprintf(drawMs, sizeof drawMs, "%.2f", 1000.0 * drawSeconds / statsFrames);
                engine::Log("fps " + std::to_string(static_cast<int>(std::lround(statsFrames / statsSeconds))) +
                            " draw calls " + std::to_string(lastDrawCalls) + " triangles " +
                            std::to_string(lastTriangles) + " draw ms " + drawMs);
                drawSeconds = 0.0;
                statsFrames = 0;
                statsSeconds = 0.0;
            }
        }

        // Sleep, not spin, until the next frame is due. A display that shows no more frames
        // than the game asks for paces the frames by itself through the swap.
        const int rate = window::FramePacer::RateFor(engine::Application::targetFrameRate);
        const double shownAt = static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(frequency);
        const double sleep = pacer.SleepAfterFrame(shownAt, engine::Application::targetFrameRate);
        const int displayRate = DisplayRate(session.window);
        const bool swapPaces = vsync && displayRate > 0 && displayRate <= rate;
        if (!swapPaces && sleep >= 0.001)
            SDL_Delay(static_cast<Uint32>(sleep * 1000.0));
    }
}

}  // namespace app
