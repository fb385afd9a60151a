#include "platform/audio/effects/effect.h"

namespace platform {

std::unique_ptr<Effect> make_effect(EffectKind) { return nullptr; }

}  // namespace platform
