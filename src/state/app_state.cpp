#include "state/app_state.h"

#include "state/derived_values.h"

namespace kelm {

AppState::AppState()
    : singleSizeProvider([this] { return singleSizeFor(appControllerProvider.state()); },
                         appControllerProvider.node()) {}

}  // namespace kelm
