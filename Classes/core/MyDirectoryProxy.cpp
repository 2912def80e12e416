#include "MyDirectoryProxy.h"

MyDirectoryProxy::MyDirectoryProxy(Connection* connection, NetworkManager& manager) : ProxyBase(connection, manager) {
  DirectoryQuonServiceRequester::Init();
}

// The dispatchers (with their waiting callbacks) go with the ProxyBase part.
MyDirectoryProxy::~MyDirectoryProxy() = default;

MyResourceProxy::MyResourceProxy(Connection* connection, NetworkManager& manager) : ProxyBase(connection, manager) {
  ResourceQuonServiceRequester::Init();
}

MyResourceProxy::~MyResourceProxy() = default;
