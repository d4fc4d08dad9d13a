// --call OBJECT/Type/Method: calls a method buttons may call (one without an argument) on the first frame, as if
// its button were pressed — to open a panel for a look at it or a screenshot without playing up to it.
#pragma once

namespace engine {

/// Adds --call to the command line; call before runApp.
void installStartupCall();

}  // namespace engine
