// Plays the steps of a script with the scripted user.
#pragma once

#include "platform/robot/robot.h"
#include "platform/robot/script.h"

namespace pm::robot {

// Plays one step that is not a setup step. Timeout changes the robot's
// limits; "expect failure" is the runner's and passes here.
Outcome playStep(Robot& robot, const Step& step);

}  // namespace pm::robot
