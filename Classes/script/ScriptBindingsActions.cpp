// The action kinds: interval actions and instants.
#include "Script.h"
#include "ScriptBinder.h"

size_t Script::Init_s4() {
    script::ScriptBinder b(*m_chai);
    return b.count();
}
