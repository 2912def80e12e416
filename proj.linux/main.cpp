// Desktop host of the game library. For now it walks the first road of the
// loading scene against the bundled loopback server: connect "Directory",
// ask the version, a unique number and the server list, print the replies.
// Exits 0 when all three came, 1 otherwise.
#include <cstdio>

#include "DirectoryDemo.h"
#include "NetworkManager.h"

int main() {
    return RunDirectoryDemo(NetworkManager::Instance(), stdout);
}
