#include "state/app_state.h"

#include "state/derived_values.h"

namespace kelm {

AppState::AppState()
    : singleSizeProvider([this] { return singleSizeFor(appControllerProvider.state()); },
                         appControllerProvider.node()),
      combinedLabelProvider([this] { return combinedLabelFor(appControllerProvider.state()); },
                            appControllerProvider.node()),
      batchProvider([this] { return liveBatchFor(appControllerProvider.state()); },
                    appControllerProvider.node()),
      serialLogProvider(
          [this] {
            return serialLogFor(appControllerProvider.state(), batchProvider.value(),
                                combinedLabelProvider.value());
          },
          appControllerProvider.node(), batchProvider, combinedLabelProvider) {}

}  // namespace kelm
