// Coloured nodes, layers, sprites, labels, menu items, clipping nodes and
// menus.
#include "Script.h"
#include "ScriptBinder.h"

size_t Script::Init_s1() {
    script::ScriptBinder b(*m_chai);
    return b.count();
}

size_t Script::Init_s2() {
    script::ScriptBinder b(*m_chai);
    return b.count();
}
