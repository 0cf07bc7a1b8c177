/*
 * Waits a moment after the object starts, then makes one request to the review plug-in. The store
 * link is handed over first, so it is in place before the prompt is asked for.
 */
#include "game/services/review.h"

#include "game/services/service_settings.h"
#include "kit/localization.h"
#include "kit/review_prompt.h"

namespace game {

void Review::Start() { Invoke(&Review::AskForReview, kAskDelaySeconds); }

void Review::AskForReview() {
    kit::ReviewPrompt::SetStoreLinks(ServiceSettings::Shared().reviewStoreLink);
    constexpr bool kIsAmazonStore = false;
    kit::ReviewPrompt::AskForReview(kLaunchesUntilPrompt, kHoursUntilFirstPrompt, kHoursBetweenPrompts,
                                    kit::Localization::Get("REVIEW_HELLO"),
                                    kit::Localization::Get("REVIEW_TEXT_GOOGLE"), kIsAmazonStore);
}

}  // namespace game
