/*
 * Reads and replaces one shared InstalledService slot, so an install changes what later
 * petService() calls return.
 */
#include "PetService.h"

#include "InstalledService.h"

PetService& petService() { return InstalledService<PetService>::get(); }

void installPetService(PetService* service) { InstalledService<PetService>::install(service); }
