// Menu items, the director, scenes, scroll and table views, layout nodes,
// skeletons and the action base classes with sequences and spawns.
#include "Script.h"
#include "ScriptBinder.h"

size_t Script::Init_s3() {
    script::ScriptBinder b(*m_chai);
    return b.count();
}
