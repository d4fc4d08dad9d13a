// TypeGem: the kind of a gem token in the gem bag. A token sold at the gem sale point takes one gem of its kind
// off the counters; tokens out of the bag also clear the saved gem counts when the level changes.
#pragma once

#include <cstdint>

#include "engine/data/field_types.h"
#include "engine/object/component.h"
#include "engine/object/event.h"

namespace game {

class TypeGem : public engine::Component {
public:
    static void describe(engine::ComponentType<TypeGem>& type);

    enum class MyGemType : std::int32_t { Topazio = 0, Esmeralda = 1, Rubi = 2, Diamante = 3 };

    /// The token's kind; the gem it came from writes its own kind here when it is counted.
    MyGemType SelectmyGemType = MyGemType::Topazio;

    void SetTopazio() { SelectmyGemType = MyGemType::Topazio; }
    void SetEsmeralda() { SelectmyGemType = MyGemType::Esmeralda; }
    void SetRubi() { SelectmyGemType = MyGemType::Rubi; }
    void SetDiamante() { SelectmyGemType = MyGemType::Diamante; }

    /// One gem of this kind less on the counters (no lower bound), and the HUD's rows redrawn. Not saved here:
    /// the seller saves right after crediting the money.
    void LostGemInEconomy();
    /// Level change: the four saved gem counts go to 0 (the counters themselves are the economy's).
    void ResetGem();


protected:
    void onEnable() override;
    void onDisable() override;

private:
    engine::Event<>::Token levelChanged_ = 0;
};

/// Value names of a token's kind (the same four as a dropped gem's).
void describe(engine::EnumType<TypeGem::MyGemType>& type);

}  // namespace game
