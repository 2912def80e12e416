#include "PetService.h"

#include <gtest/gtest.h>

#include "InstalledService.h"

namespace {

// Without the pets area the formation is a record of the default's own,
// kept between uses.
TEST(PetService, TheDefaultKeepsAFormationOfItsOwn) {
  PetService area;  // stands for the pets area's
  PetService* before = InstalledService<PetService>::install(&area);
  PetService* areas = &petService();
  installPetService(nullptr);
  ASSERT_NE(&petService(), areas);
  petService().formation().set_index(2);
  EXPECT_EQ(petService().formation().index(), 2);
  EXPECT_NE(&areas->formation(), &petService().formation());
  petService().formation().Clear();
  installPetService(areas);
  EXPECT_EQ(&petService(), &area);
  InstalledService<PetService>::install(before);
}

}  // namespace
