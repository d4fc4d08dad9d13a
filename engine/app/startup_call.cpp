/*
 * Splits OBJECT/Type/Method, waits for the object and calls the method on its first component of
 * that type. The world-created hook installs a service only when the option has text; that service
 * tries each late frame until its wait is over, and the run-ended hook fails a wait still open.
 */
#include "engine/app/startup_call.h"

#include <memory>
#include <string>

#include "engine/app/app.h"
#include "engine/app/named_object_wait.h"
#include "engine/data/registry.h"
#include "engine/object/service.h"
#include "engine/object/world.h"

namespace engine {

namespace {

/// Makes the call once its object is there: the first scene may be a boot scene that loads the level.
class StartupCall final : public Service {
public:
    // Without a slash, find gives npos and substr keeps the whole text as the name.
    StartupCall(World& world, const std::string& call)
        : world_(world), call_(call), object_("--call " + call, call.substr(0, call.find('/'))) {}

    void lateFrame(float) override {
        if (object_.over()) return;
        const auto first = call_.find('/'), last = call_.rfind('/');
        // "HUD/SettingsPanel/Open" has slashes at 3 and 17; "HUD/Open" has just one, so first
        // equals last and it is refused.
        if (first == std::string::npos || first == last) return object_.fail(world_, "give it as OBJECT/Type/Method");
        const std::string typeName = call_.substr(first + 1, last - first - 1), methodName = call_.substr(last + 1);
        // Type and method are checked before polling, so a misspelt one fails at once instead of
        // after the wait.
        const ComponentTypeInfo* type = registry::findType(typeName);
        if (!type) return object_.fail(world_, "no component type " + typeName);
        const MethodInfo* method = type->findMethod(methodName);
        if (!method || method->argument != MethodInfo::Argument::None)
            return object_.fail(world_, typeName + " has no method " + methodName + " without an argument");
        // Finding the object ends the wait, so later frames return early and the call is not
        // repeated.
        GameObject* object = object_.poll(world_);
        if (!object) return;
        for (const auto& component : object->components())
            if (type->isInstance(*component)) return method->call(*component, {});
        object_.fail(world_, object->name() + " has no " + typeName);
    }

    void runEnded() { object_.runEnded(world_); }

private:
    World& world_;
    const std::string call_;
    NamedObjectWait object_;
};

}  // namespace

void installStartupCall() {
    // The hook's copy keeps alive the string that the option points to.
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
    // A run that ends before the object came (--frames) made no call, which is no success either.
    onRunEnded([](World& world) {
        if (auto* call = world.findService<StartupCall>()) call->runEnded();
    });
}

}  // namespace engine
