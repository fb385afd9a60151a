#include "online/search_hooks.h"

#include "companion/loader/companion_routines.h"

#include <utility>
#include <vector>

namespace {

OnlineHooks installed_hooks;
bool widget_set_built = false;
std::vector<std::function<void()>> waiting_for_widget_set;

}  // namespace

CatalogueRoutines companion_catalogue() {
    return {companion::sousou,       companion::djkk_so, companion::So_qqmusic, companion::kuwo_so,
            companion::kg_sokeyword, companion::kg_somi, companion::kgnew,      companion::kg_bsp};
}

void install_online_hooks(OnlineHooks hooks) { installed_hooks = std::move(hooks); }

const OnlineHooks& online_hooks() { return installed_hooks; }

void when_widget_set_built(std::function<void()> work) {
    if (widget_set_built)
        work();
    else
        waiting_for_widget_set.push_back(std::move(work));
}

void mark_widget_set_built() {
    widget_set_built = true;
    std::vector<std::function<void()>> waiting;
    waiting.swap(waiting_for_widget_set);
    for (auto& work : waiting) work();
}

void reset_widget_set_built() {
    widget_set_built = false;
    waiting_for_widget_set.clear();
}
