// The one installed implementation of a core interface that an area offers,
// else the interface's own base class, which answers as if the area were
// absent. Each interface's accessor and install function are thin wrappers
// over this.
//
// Game thread only. The installed object is not owned and must outlive its
// use; the default is made on first use and never destroyed, since screens
// may reach it until the very end of the process.
#pragma once

template <class Service>
class InstalledService {
public:
  static Service& get() {
    static Service* fallback = new Service();
    Service* service = slot();
    return service ? *service : *fallback;
  }
  // Installs `service` (null goes back to the default); answers the one
  // installed before.
  static Service* install(Service* service) {
    Service* before = slot();
    slot() = service;
    return before;
  }

private:
  static Service*& slot() {
    static Service* service = nullptr;
    return service;
  }
};
