// Feeds arbitrary bytes to the cross-promotion catalogue reader: it must never crash, read
// outside the input or hang, and whatever it returns must keep its promises.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/services/more_apps_catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)game::MoreAppsCatalogue::CountsAsNoCatalogue(text);
    (void)game::MoreAppsCatalogue::ParseChance(text);

    const int limit = game::MoreAppsCatalogue::kMaxDepth;
    if (game::MoreAppsCatalogue::NestingDepth(text, limit) > limit + 1) std::abort();

    const game::MoreAppsCatalogue catalogue = game::MoreAppsCatalogue::Parse(text);
    if (!catalogue.error.empty() && !catalogue.apps.empty()) std::abort();   // a refusal reads nothing
    if (size > game::MoreAppsCatalogue::kMaxBytes && catalogue.error.empty()) std::abort();
    for (const auto& app : catalogue.apps) {
        if (app.storeLink.size() > size || app.imageLink.size() > size) std::abort();
    }
    return 0;
}
