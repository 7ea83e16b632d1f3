/*
 * Adds the bundle's six component types to the engine's ComponentRegistry; a further component
 * type of the bundle needs its own include and Add line here.
 */
#include "sdk/SdkLayer.h"

#include "engine/core/Registry.h"
#include "sdk/AdManager.h"
#include "sdk/AdsHandler.h"
#include "sdk/QelCoDelegator.h"
#include "sdk/QelSDKBundleBehaviour.h"
#include "sdk/QelSDKTime.h"
#include "sdk/sim/LocalAnalytics.h"

void SdkLayer::Register() {
  eng::ComponentRegistry::Add<AdManager>();
  eng::ComponentRegistry::Add<AdsHandler>();
  eng::ComponentRegistry::Add<LocalAnalytics>();
  eng::ComponentRegistry::Add<QelCoDelegator>();
  eng::ComponentRegistry::Add<QelSDKBundleBehaviour>();
  eng::ComponentRegistry::Add<QelSDKTime>();
}
