#include "AreaLinks.h"

AreaLinks& areaLinks() {
  static AreaLinks* links = [] {
    auto* l = new AreaLinks();
    installAreaLinks(*l);
    return l;
  }();
  return *links;
}
