/*
 * Creates the start-up services on one object and the event loggers on a child of it, then wires
 * the loggers together. The session counter and the stage logger share one TSCounter, so both work
 * from the same count. EventLogger is added last because it takes pointers to the three parts that
 * feed it.
 */
#include "scenes/persistent_services.h"

#include "engine/scene/game_object.h"
#include "gems/secret_gem.h"
#include "gems/secret_gem_manager.h"
#include "services/analytics/analytics_initializer.h"
#include "services/analytics/event_logger.h"
#include "services/analytics/secret_gem_logger.h"
#include "services/analytics/session_counter.h"
#include "services/analytics/stage_start_end_logger.h"
#include "services/analytics/ts_counter.h"
#include "services/platform/game_services_manager.h"
#include "services/platform/push_messaging.h"
#include "version/version.h"

namespace brindle {

void BuildServices(scene::Scene& scene) {
    scene::GameObject& services = scene.CreateObject("Services");
    services.AddComponent<AnalyticsInitializer>();
    services.AddComponent<PushMessaging>();
    services.AddComponent<GameServicesManager>();

    scene::GameObject& analytics = services.AddChild("EventLogger");
    auto& ts = analytics.AddComponent<TSCounter>();
    auto& session = analytics.AddComponent<SessionCounter>();
    session.tsCounter = &ts;
    auto& stages = analytics.AddComponent<StageStartEndLogger>();
    stages.tsCounter = &ts;
    auto& gems = analytics.AddComponent<SecretGemLogger>();
    // The filter must come before the mapping, which dereferences both the gem and its data. An
    // event with a null gem, or a gem without data, is dropped and yields no name.
    gems.revealedGemNames = SecretGemManager::OnGetSecretGem()
                                .Where([](SecretGem* gem) { return gem != nullptr && gem->data != nullptr; })
                                .Select([](SecretGem* gem) { return gem->data->gemName; });
    auto& logger = analytics.AddComponent<EventLogger>();
    logger.sessionCounter = &session;
    logger.stageStartEndLogger = &stages;
    logger.secretGemLogger = &gems;
    logger.applicationVersion = std::string(GameVersion);
}

}  // namespace brindle
