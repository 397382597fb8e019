/*
 * Hands six service classes to RegisterClasses in one call; a new one joins them by adding its
 * header and its name to the list.
 */
#include "game/core/Registration.h"
#include "services/AnalyticsBridge.h"
#include "services/AppMetricaController.h"
#include "services/FacebookController.h"
#include "services/FireBaseController.h"
#include "services/GAController.h"
#include "services/OneSignalController.h"

namespace game {

void RegisterServiceClasses() {
    RegisterClasses<AnalyticsBridge, AppMetricaController, FireBaseController, GAController, OneSignalController,
                    FacebookController>();
}

}  // namespace game
