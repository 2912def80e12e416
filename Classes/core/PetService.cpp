#include "PetService.h"

namespace {
PetService*& installed() {
  static PetService* service = nullptr;
  return service;
}
}  // namespace

PetService& petService() {
  static PetService* fallback = new PetService();
  return installed() ? *installed() : *fallback;
}

void installPetService(PetService* service) { installed() = service; }
