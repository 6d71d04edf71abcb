#pragma once
// Runs the registered scenes headlessly from a parsed script and writes state dumps.
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Scenes.h"
#include "platform/headless/HeadlessPlatform.h"
#include "sim/SimScript.h"

namespace gloop {

class World;
class UiButton;

using SceneRegistration = std::function<void(SceneRegistry&)>;

/// Checks what the parser cannot: the first scene and every pressed control exist (controls
/// are looked up by object name in every registered scene, built in a scratch world), and
/// every picture and clip those scenes name has a recipe.
bool ValidateSimScript(const SimScript& script, const SceneRegistration& registerScenes, SimParseError& error);

/// Runs a validated script; dumps go to `dumps`, one JSON object a line; remarks about the run
/// (a pressed control that is not on screen) go to `remarks`. The run plays on `store` (one in
/// memory when none is given), and the script's store values are written into it first.
/// `afterFrame`, when given, looks at the world after each frame, with that frame's number.
using SimFrameHook = std::function<void(World&, int64_t frame)>;
void RunSimScript(const SimScript& script, const SceneRegistration& registerScenes, std::ostream& dumps,
                  std::ostream& remarks, std::unique_ptr<Store> store = nullptr, const SimFrameHook& afterFrame = {});

/// The control named `name` (its object's name), an active one before one switched off; null
/// when there is none.
UiButton* FindControl(World& world, const std::string& name);

/// One state dump of the world: frame, game time, scene, store, the events since the previous
/// dump, and every object with its components' state.
std::string DumpWorld(World& world, const std::vector<RecordedEvent>& events);

}  // namespace gloop
