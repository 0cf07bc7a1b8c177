/*
 * Decides whether to ask for a review, builds the dialog and handles its two buttons. Counts and
 * times live in the preference store and outlast the run, while the clock, the store links, the
 * counted flag and the reference to the dialog sit in one State for the whole process.
 * AskForReview counts the launch, then goes through its checks, and the first that fails ends the
 * call; the prompt's time is stored after the dialog is built. The buttons act later, through Rate
 * and CloseDialog, and read the same State.
 */
#include "kit/review_prompt.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/platform/screen.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/color.h"
#include "kit/bool_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_builder.h"

namespace kit {

namespace {

constexpr double kSecondsPerHour = 3600.0;
constexpr int kDialogSortingOrder = 29000;   // over the scene's interface, under advertisements

struct State {
    ReviewPrompt::Clock clock;
    bool launchCounted = false;
    std::string storeLink;
    std::string amazonStoreLink;
    engine::Ref<engine::GameObject> dialog;   // the dialog showing now; absent once it or its scene is gone
};

State& Shared() {
    static State state;
    return state;
}

// Whole seconds since 1970, the unit of the stored times. An empty clock function means the system
// clock.
std::int64_t NowSeconds() {
    const State& s = Shared();
    const auto now = s.clock ? s.clock() : std::chrono::system_clock::now();
    return std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
}

// Text holds the full 64-bit number, which an int preference could not; StoredSeconds parses it
// back.
void StoreSeconds(const char* key, std::int64_t seconds) {
    engine::PlayerPrefs::SetString(key, std::to_string(seconds));
}

// A stored moment, or nothing when it was never stored. A damaged value, or one later than
// now (the clock was set back), would block the prompt for good: it is replaced by now.
std::optional<std::int64_t> StoredSeconds(const char* key, std::int64_t now) {
    if (!engine::PlayerPrefs::HasKey(key)) return std::nullopt;
    const std::string text = engine::PlayerPrefs::GetString(key);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text: "12x" parses as 12 but stops before the x, so it counts
    // as damaged, as does an empty text.
    if (error != std::errc{} || end != text.data() + text.size()) {
        engine::Log(std::string("ReviewPrompt: unreadable time under ") + key + ", starting over from now");
        StoreSeconds(key, now);
        return now;
    }
    if (value > now) {
        engine::Log(std::string("ReviewPrompt: time under ") + key + " is in the future, starting over from now");
        StoreSeconds(key, now);
        return now;
    }
    return value;
}

// Divides as a double, so part hours count: 5400 seconds give 1.5.
double HoursSince(std::int64_t then, std::int64_t now) {
    return static_cast<double>(now - then) / kSecondsPerHour;
}

// NaN fails the comparison too, so it is logged and becomes 0 like a negative number.
template <class T>
T NotNegative(const char* name, T value) {
    if (value >= T{}) return value;
    engine::Log(std::string("ReviewPrompt: negative ") + name + " counts as 0: " + std::to_string(value));
    return T{};
}

// The reference is cleared at once, though the object lasts until the end of the frame, so a new
// prompt is not held back by a dialog on its way out.
void CloseDialog() {
    State& s = Shared();
    if (s.dialog) engine::Destroy(*s.dialog);   // gone at the end of the frame
    s.dialog.Reset();
}

void Rate(bool isAmazon) {
    const State& s = Shared();
    // Refers to a string in the shared State, not to anything the dialog owns, so it is still
    // valid after CloseDialog.
    const std::string& link = (isAmazon && !s.amazonStoreLink.empty()) ? s.amazonStoreLink : s.storeLink;
    BoolPrefs::RaiseToTrue(ReviewPrompt::RATED_KEY);
    CloseDialog();
    if (link.empty()) {
        engine::Log("ReviewPrompt: no store link set, nothing opened");
        return;
    }
    engine::Application::OpenURL(link);
}

void BuildDialog(engine::Scene& scene, const std::string& title, const std::string& message, bool isAmazon) {
    namespace ui = engine::ui;
    engine::GameObject& canvas = ui::CreateCanvas(scene, "Review dialog", kDialogSortingOrder);
    ui::CreatePanel(canvas, "Review backdrop", ui::Stretch(), engine::Color{0.0f, 0.0f, 0.0f, 0.6f});
    auto& window = ui::CreatePanel(canvas, "Review window", ui::At({0.5f, 0.5f}, {760.0f, 420.0f}),
                                   engine::Color{0.95f, 0.93f, 0.88f, 1.0f});
    engine::GameObject& body = window.gameObject();
    ui::CreateText(body, "Review title", title, ui::At({0.5f, 0.85f}, {700.0f, 70.0f}), 40);
    ui::CreateText(body, "Review message", message, ui::At({0.5f, 0.52f}, {700.0f, 180.0f}), 28);
    // The flag is captured by value because the button is pressed long after this call has
    // returned.
    ui::CreateButton(body, "Rate button", "Rate", ui::At({0.3f, 0.14f}, {240.0f, 80.0f}),
                     [isAmazon] { Rate(isAmazon); });
    ui::CreateButton(body, "Later button", "Later", ui::At({0.7f, 0.14f}, {240.0f, 80.0f}), [] { CloseDialog(); });
    // This reference is what AskForReview checks for a showing dialog and what CloseDialog
    // destroys.
    Shared().dialog = canvas;
}

}  // namespace

void ReviewPrompt::CountLaunch() {
    State& s = Shared();
    if (s.launchCounted) return;
    s.launchCounted = true;
    const int launches = engine::PlayerPrefs::GetInt(LAUNCHES_KEY, 0);
    // A damaged count starts over rather than never reaching the threshold; a full one stays.
    const int next = launches < 0 ? 1 : launches == std::numeric_limits<int>::max() ? launches : launches + 1;
    // Raised, not overwritten: another copy of the store holding a later count keeps it. A
    // damaged (negative) count is replaced, since any count is more than it.
    engine::PlayerPrefs::SetIntAtLeast(LAUNCHES_KEY, next);
    // Written when absent, so later launches don't move the start of the first wait.
    if (!engine::PlayerPrefs::HasKey(FIRST_LAUNCH_KEY)) StoreSeconds(FIRST_LAUNCH_KEY, NowSeconds());
}

bool ReviewPrompt::AskForReview(int launchesUntilPrompt, float hoursUntilFirstPrompt,
                                float hoursBetweenPrompts, const std::string& title,
                                const std::string& message, bool isAmazon) {
    // Comes before the checks so that the current run is included: a threshold of 1 passes on the
    // first launch.
    CountLaunch();
    launchesUntilPrompt = NotNegative("launches until prompt", launchesUntilPrompt);
    hoursUntilFirstPrompt = NotNegative("hours until first prompt", hoursUntilFirstPrompt);
    hoursBetweenPrompts = NotNegative("hours between prompts", hoursBetweenPrompts);

    State& s = Shared();
    if (engine::PlayerPrefs::GetInt(RATED_KEY, 0) == 1) return false;
    if (s.dialog) return false;
    if (engine::PlayerPrefs::GetInt(LAUNCHES_KEY, 0) < launchesUntilPrompt) return false;

    // Read once, so both waits and the stored prompt time use the same moment.
    const std::int64_t now = NowSeconds();
    const std::int64_t firstLaunch = StoredSeconds(FIRST_LAUNCH_KEY, now).value_or(now);
    // With a wait of 24 hours, 23.5 hours is too early and exactly 24 is enough. A start time that
    // was just repaired gives 0 hours, so the wait begins again.
    if (HoursSince(firstLaunch, now) < hoursUntilFirstPrompt) return false;
    // With no earlier prompt stored there is nothing to wait for, and this check passes.
    if (auto lastPrompt = StoredSeconds(LAST_PROMPT_KEY, now); lastPrompt && HoursSince(*lastPrompt, now) < hoursBetweenPrompts)
        return false;

    engine::Scene* scene = engine::Scene::Active();
    // Returns before the prompt time is stored, so a try without a scene doesn't start the wait
    // between prompts.
    if (!scene) {
        engine::Log("ReviewPrompt: no active scene, dialog not shown");
        return false;
    }
    BuildDialog(*scene, title, message, isAmazon);
    // The wait runs from the showing, not from the answer; "Later" stores nothing.
    StoreSeconds(LAST_PROMPT_KEY, now);
    return true;
}

// Rate reads the links when its button is pressed, so a change also reaches a dialog that is
// already showing.
void ReviewPrompt::SetStoreLinks(const std::string& storeLink, const std::string& amazonStoreLink) {
    State& s = Shared();
    s.storeLink = storeLink;
    s.amazonStoreLink = amazonStoreLink;
}

void ReviewPrompt::SetClockForTests(Clock clock) { Shared().clock = std::move(clock); }

// Stored values stay as they are, so the next CountLaunch adds one to the same count.
void ReviewPrompt::StartNewRunForTests() { Shared().launchCounted = false; }

}  // namespace kit
