#include "PetService.h"

#include "AreaLinks.h"

namespace {
PetService*& installed() {
  static PetService* service = nullptr;
  return service;
}
}  // namespace

PetService& petService() {
  if (!installed()) areaLinks();
  static PetService* fallback = new PetService();
  return installed() ? *installed() : *fallback;
}

void installPetService(PetService* service) { installed() = service; }
