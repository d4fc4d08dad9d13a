// NamedObjectWait: finds the object a command-line option names (--call, --inspect) once it is there, since the
// first scene may be a boot scene that opens the level a frame later. An object that does not come within five
// seconds of frames, or before the run ends, ends the run with exit 1 and says so, so a misspelt name is never a
// run that looks fine.
#pragma once

#include <string>

namespace engine {

class GameObject;
class World;

class NamedObjectWait {
public:
    /// `option` names the option and its value in the message ("--call HUD/SettingsPanel/Open").
    NamedObjectWait(std::string option, std::string name) : option_(std::move(option)), name_(std::move(name)) {}

    /// Once a frame: the object when it is there (the wait is then over), else nullptr.
    GameObject* poll(World& world);
    /// The run ends: a wait not over fails it.
    void runEnded(World& world);
    /// Ends the wait with `problem` ("" for the missing object), logged, and the run with exit 1.
    void fail(World& world, const std::string& problem = "");
    bool over() const { return over_; }

private:
    /// Frames to wait for the object (five seconds at 60 fps).
    static constexpr int kWaitFrames = 300;

    std::string option_;
    std::string name_;
    int framesWaited_ = 0;
    bool over_ = false;
};

}  // namespace engine
