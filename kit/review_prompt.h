// The store-review plug-in: asks the player, now and then, to rate the app. It counts the
// app's launches and the hours since the first one in the preference store (under its own
// keys) and shows a "Review dialog" when the numbers it is given allow: "Rate" opens the store
// page and ends the asking for good, "Later" closes the dialog until the next allowed time.
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace kit {

class ReviewPrompt {
public:
    ReviewPrompt() = delete;

    using Clock = std::function<std::chrono::system_clock::time_point()>;

    static constexpr const char* LAUNCHES_KEY = "REVIEW_PROMPT_LAUNCHES";         // int
    static constexpr const char* FIRST_LAUNCH_KEY = "REVIEW_PROMPT_FIRST_LAUNCH"; // seconds since 1970, text
    static constexpr const char* LAST_PROMPT_KEY = "REVIEW_PROMPT_LAST_PROMPT";   // seconds since 1970, text
    static constexpr const char* RATED_KEY = "REVIEW_PROMPT_RATED";               // 1 once "Rate" was pressed

    // Counts this run of the app as a launch (once per run; the first call of AskForReview
    // does it too) and remembers when the first launch was.
    static void CountLaunch();

    // Shows the dialog in the active scene when the player has not rated yet, this is at
    // least the `launchesUntilPrompt`-th launch, `hoursUntilFirstPrompt` have passed since the
    // first launch, `hoursBetweenPrompts` since the last prompt, and no dialog is showing.
    // Negative numbers are one log line each and count as 0. Returns whether it was shown.
    static bool AskForReview(int launchesUntilPrompt, float hoursUntilFirstPrompt,
                             float hoursBetweenPrompts, const std::string& title,
                             const std::string& message, bool isAmazon);

    // The store pages "Rate" opens (settings of the game); without an Amazon page the other
    // one serves both. An empty page is logged when "Rate" is pressed and nothing opens.
    static void SetStoreLinks(const std::string& storeLink, const std::string& amazonStoreLink = "");

    // The real clock unless replaced; an empty function puts the real clock back.
    static void SetClockForTests(Clock clock);
    // Forgets that this run's launch was counted, as a new run of the app would (tests).
    static void StartNewRunForTests();
};

}  // namespace kit
