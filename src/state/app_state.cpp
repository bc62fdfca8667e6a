/*
 * Builds each derived value from a function and the sources it names. The size, the combined label
 * and the live sheet read the controller's settings; the batch reads the live sheet; the serial
 * log reads the settings, the batch and the combined label. The lambdas read other members through
 * this, so each member must be declared after the ones it reads.
 */
#include "state/app_state.h"

#include "state/derived_values.h"

namespace kelm {

AppState::AppState()
    : singleSizeProvider([this] { return singleSizeFor(appControllerProvider.state()); },
                         appControllerProvider.node()),
      combinedLabelProvider([this] { return combinedLabelFor(appControllerProvider.state()); },
                            appControllerProvider.node()),
      liveSheetProvider([this] { return liveSheetFor(appControllerProvider.state(), listScans); },
                        appControllerProvider.node()),
      batchProvider([this] { return liveSheetProvider.value().batch; }, liveSheetProvider),
      serialLogProvider(
          [this] {
            return serialLogFor(appControllerProvider.state(), batchProvider.value(),
                                combinedLabelProvider.value());
          },
          appControllerProvider.node(), batchProvider, combinedLabelProvider) {}

}  // namespace kelm
