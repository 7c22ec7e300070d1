/*
 * Builds the play scene's cameras in one pass and wires them together by pointer, copying links
 * and settings into their public fields. Two virtual cameras compete by priority: one hangs under
 * a rig that follows the runner, the other frames a target group. The brain on the main camera
 * object blends between them, and the background camera reads that object's transform. The
 * returned struct points at components created in the scene.
 */
#include "presentation/camera/camera_rig.h"

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/vcam/camera_brain.h"
#include "engine/vcam/target_group.h"
#include "engine/vcam/virtual_camera.h"
#include "presentation/camera/background_camera.h"
#include "presentation/camera/bird_eye_cam.h"
#include "presentation/camera/in_game_camera.h"
#include "presentation/camera/level_bird_eye_cam.h"

namespace brindle {

CameraRig BuildCameraRig(scene::Scene& scene, const CameraRigLinks& links,
                         const CameraRigSettings& settings) {
    CameraRig rig;

    scene::GameObject& rigObject = scene.CreateObject("Camera Rig");
    // InGameCamera reads this z in Start and keeps it as its offset from the runner, so it has to
    // be in place by then.
    rigObject.GetTransform().SetPosition({0.0f, 0.0f, settings.rigHeight});
    scene::GameObject& gameplay = rigObject.AddChild("Gameplay VCam");
    // With the defaults the camera ends up 14 back along y and 14 off the plane from the runner,
    // equal legs that a 45 degree tilt looks straight along.
    gameplay.GetTransform().SetLocalPosition(settings.gameplayVCamLocalPosition);
    gameplay.GetTransform().SetLocalEulerAngles(settings.gameplayVCamEuler);
    rig.gameplayVCam = &gameplay.AddComponent<vcam::VirtualCamera>();
    rig.gameplayVCam->priority = settings.gameplayVCamPriority;
    rig.gameplayVCam->fieldOfView = settings.gameplayVCamFieldOfView;
    rig.inGameCamera = &rigObject.AddComponent<InGameCamera>();
    rig.inGameCamera->vCam = rig.gameplayVCam;
    rig.inGameCamera->playerObject = links.playerObject;
    rig.inGameCamera->player = links.player;
    rig.inGameCamera->tweens = links.tweens;
    rig.inGameCamera->tweenSettings = settings.inGameCamera;
    rig.inGameCamera->framing = settings.portraitFraming;
    rig.inGameCamera->viewAspect = links.viewAspect;

    scene::GameObject& group = scene.CreateObject("Level Target Group");
    rig.levelTargetGroup = &group.AddComponent<vcam::TargetGroup>();
    rig.levelBirdEyeCam = &group.AddComponent<LevelBirdEyeCam>();
    rig.levelBirdEyeCam->currentStartTile = links.currentStartTile;
    rig.levelBirdEyeCam->nextStartTile = links.nextStartTile;
    rig.levelBirdEyeCam->targetGroup = rig.levelTargetGroup;
    rig.levelBirdEyeCam->targetWeight = settings.startTileWeight;
    rig.levelBirdEyeCam->targetRadius = settings.startTileRadius;
    rig.levelBirdEyeCam->stageTiles = links.stageTiles;
    rig.levelBirdEyeCam->viewAspect = links.viewAspect;
    // LevelBirdEyeCam moves this empty child to the middle of the stage and makes it the group's
    // single target while the bird's-eye view is on.
    rig.levelBirdEyeCam->stageCentre = &group.AddChild("Stage Centre").GetTransform();
    if (links.playerObject) rig.levelBirdEyeCam->runner = &links.playerObject->GetTransform();

    // Above the runner, aiming at the stage's start tiles and widening to hold them.
    scene::GameObject& birdEye = scene.CreateObject("Bird Eye VCam");
    birdEye.GetTransform().SetPosition({0.0f, 0.0f, settings.birdEyeHeight});
    rig.birdEyeVCam = &birdEye.AddComponent<vcam::VirtualCamera>();
    // Starts at the "off" value: with the defaults 0 loses to the gameplay camera's 10, and
    // switching on raises it to 100.
    rig.birdEyeVCam->priority = settings.birdEyeOffPriority;
    rig.birdEyeVCam->targetGroup = rig.levelTargetGroup;
    rig.birdEyeVCam->framing = vcam::GroupFraming::FieldOfView;
    rig.birdEyeVCam->groupFill = settings.birdEyeGroupFill;
    rig.birdEyeVCam->maxFieldOfView = settings.birdEyeMaxFieldOfView;
    rig.birdEyeVCam->fieldOfView = settings.gameplayVCamFieldOfView;
    rig.birdEyeCam = &birdEye.AddComponent<BirdEyeCam>();
    rig.birdEyeCam->playerObject = links.playerObject;
    rig.birdEyeCam->player = links.player;
    rig.birdEyeCam->vCam = rig.birdEyeVCam;
    rig.birdEyeCam->onPriority = settings.birdEyeOnPriority;
    rig.birdEyeCam->offPriority = settings.birdEyeOffPriority;
    rig.birdEyeCam->followOffset = settings.birdEyeFollowOffset;
    // Set here because the group's component is made before this object. BirdEyeCam moves the same
    // transform while the runner lives; LevelBirdEyeCam moves it when it frames the stage.
    rig.levelBirdEyeCam->birdEyeCamera = &birdEye.GetTransform();

    scene::GameObject& main = scene.CreateObject("Main Camera");
    rig.brain = &main.AddComponent<vcam::CameraBrain>();
    rig.brain->blendTime = settings.blendTime;
    rig.brain->blendEase = settings.blendEase;
    rig.brain->clock = links.clock;

    scene::GameObject& background = scene.CreateObject("Background Camera");
    rig.backgroundCamera = &background.AddComponent<BackgroundCamera>();
    // This is the blended real camera, so the background also turns smoothly through a change of
    // view.
    rig.backgroundCamera->mainCamera = &main.GetTransform();
    rig.backgroundCamera->rotationFraction = settings.backgroundRotationFraction;
    return rig;
}

}  // namespace brindle
