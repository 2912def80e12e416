// The proxies of the two small connections: "Directory" (versions, the
// device number, the server list, the one-way funnel report) and
// "Resource" (resource files by remote call; no flow opens that connection,
// so its proxy exists only if one is reported). Neither has state or pushes
// of its own, and a lost peer changes nothing here: the network hooks
// handle it.
//
// Owned by Global (m_pDirectoryProxy, m_pResourceProxy); made by the
// peer-connected hook. Borrow their Connection. Game thread only.
#pragma once

#include "DirectoryQuonServiceRequester.h"
#include "ProxyBase.h"
#include "ResourceQuonServiceRequester.h"

class Connection;
class NetworkManager;

class MyDirectoryProxy : public ProxyBase, public DirectoryQuonServiceRequester {
public:
  MyDirectoryProxy(Connection* connection, NetworkManager& manager);
  ~MyDirectoryProxy() override;
  void OnDisconnected() override {}
};

class MyResourceProxy : public ProxyBase, public ResourceQuonServiceRequester {
public:
  MyResourceProxy(Connection* connection, NetworkManager& manager);
  ~MyResourceProxy() override;
  void OnDisconnected() override {}
};
