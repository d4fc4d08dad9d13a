#include "engine/app/startup_call.h"

#include <memory>
#include <string>

#include "engine/app/app.h"
#include "engine/data/registry.h"
#include "engine/object/log.h"
#include "engine/object/service.h"
#include "engine/object/world.h"

namespace engine {

namespace {

/// Makes the call once its object is there: the first scene may be a boot scene that loads the level.
class StartupCall final : public Service {
public:
    StartupCall(World& world, std::string call) : world_(world), call_(std::move(call)) {}

    void lateFrame(float) override {
        if (done_) return;
        std::string problem = tryCall();
        if (done_ && problem.empty()) return;
        if (problem.empty() && ++framesWaited_ <= kWaitFrames) return;  // its object may come with the next scene
        done_ = true;
        log::error("--call " + call_ + ": " + (problem.empty() ? "no object " + objectName() + " in scene " +
                                                                     world_.sceneName()
                                                               : problem));
        requestExit(world_, 1);
    }

private:
    /// Frames to wait for the object to appear (five seconds at 60 fps).
    static constexpr int kWaitFrames = 300;

    std::string objectName() const { return call_.substr(0, call_.find('/')); }

    /// Calls when it can (done_); "" when called or still waiting for the object, else what is wrong.
    std::string tryCall() {
        const auto first = call_.find('/'), last = call_.rfind('/');
        if (first == std::string::npos || first == last) return "give it as OBJECT/Type/Method";
        const std::string typeName = call_.substr(first + 1, last - first - 1), methodName = call_.substr(last + 1);
        const ComponentTypeInfo* type = registry::findType(typeName);
        if (!type) return "no component type " + typeName;
        const MethodInfo* method = type->findMethod(methodName);
        if (!method || method->argument != MethodInfo::Argument::None)
            return typeName + " has no method " + methodName + " without an argument";
        GameObject* object = world_.findObject(objectName(), true);
        if (!object) return {};
        for (const auto& component : object->components())
            if (type->isInstance(*component)) {
                method->call(*component, {});
                done_ = true;
                return {};
            }
        return objectName() + " has no " + typeName;
    }

    World& world_;
    const std::string call_;
    int framesWaited_ = 0;
    bool done_ = false;
};

}  // namespace

void installStartupCall() {
    auto call = std::make_shared<std::string>();
    AppOption option;
    option.name = "--call";
    option.help = "Call OBJECT's Type.Method (one a button may call, without an argument) on the first frame, as "
                  "a press of its button would";
    option.text = call.get();
    option.valueName = "OBJECT/Type/Method";
    addAppOption(std::move(option));
    onWorldCreated([call](World& world, const AppOptions&) {
        if (!call->empty()) world.installService(std::make_unique<StartupCall>(world, *call));
    });
}

}  // namespace engine
