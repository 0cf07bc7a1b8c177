// Asks the store's review plug-in to prompt the player to rate the app, shortly after its
// object starts (it sits in the map scene). The plug-in decides whether the prompt shows.
#pragma once

#include "engine/core/component.h"

namespace game {

class Review final : public engine::Component {
public:
    static constexpr float kAskDelaySeconds = 0.01f;   // game time after Start
    static constexpr int kLaunchesUntilPrompt = 2;
    static constexpr float kHoursUntilFirstPrompt = 1.0f;
    static constexpr float kHoursBetweenPrompts = 1.0f;

    // Hands the plug-in the store link from the services' settings, then the numbers above
    // and the localized "REVIEW_HELLO" title and "REVIEW_TEXT_GOOGLE" message.
    void AskForReview();

protected:
    void Start() override;   // schedules AskForReview
};

}  // namespace game
