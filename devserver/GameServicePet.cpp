// The loopback server's answers for the formation, the pet list and the
// pets' and equipment's operations.
#include "GameService.h"

#include "FixturePet.h"
#include "GameQuonType.pb.h"

using namespace DataContract;

// Registers a handler under each request name; a handler passes the fields of its argument wrapper
// to m_world, or to a function that takes m_world, and the result becomes the reply. The handlers
// keep no state of their own, so a change made by one request is seen by a later one only through
// that shared world. They capture this, so they may run only while the service exists.
void GameService::FilePetAnswers() {
  Answer("GetFormation", [this] { return m_world.FormationReply(); });
  Answer("SaveFormation", [this](const __RPC_Game_SaveFormation_ARG_FormationInfo_info__& arg) {
    // A record without its active lists is refused with ERR_INVALID_MESSAGE and the stored one
    // stays: after a bare index 1 is sent, GetFormation still answers index 0.
    return m_world.SaveFormation(arg.info());
  });
  Answer("GetAllPetsInfo", [this] { return m_world.PetListReply(); });
  Answer("GetPetGallery", [this] { return PetGallery(m_world); });
  // The pets' and the equipment's operations, applied to the account
  // (FixturePet.h).
  Answer("ChangePet",
         [this](const __RPC_Game_ChangePet_ARG_IdList_ids__& arg) { return ChangePet(m_world, arg.ids()); });
  Answer("SetCompanion",
         [this](const __RPC_Game_SetCompanion_ARG_IdList_ids__& arg) { return SetCompanion(m_world, arg.ids()); });
  Answer("LockPet", [this](const __RPC_Game_LockPet_ARG_IdList_ids__& arg) { return LockPet(m_world, arg.ids()); });
  Answer("RestorePet",
         [this](const __RPC_Game_RestorePet_ARG_IdList_ids__& arg) { return RestorePet(m_world, arg.ids()); });
  Answer("SwapProfession", [this] { return SwapProfession(m_world); });
  Answer("SetStuntman",
         [this](const __RPC_Game_SetStuntman_ARG_uint64_petId__& arg) { return SetStuntman(m_world, arg.petid()); });
  Answer("UpgradePet", [this](const __RPC_Game_UpgradePet_ARG_uint64_petId_IdList_ids__& arg) {
    return UpgradePet(m_world, arg.petid(), arg.ids());
  });
  Answer("EvolvePet", [this](const __RPC_Game_EvolvePet_ARG_uint64_petId_IdList_ids__& arg) {
    return EvolvePet(m_world, arg.petid(), arg.ids());
  });
  // No id comes with this request, unlike EvolvePet, so the world alone decides what is changed.
  Answer("Evolve", [this] { return Evolve(m_world); });
  Answer("ChangeEquip", [this](const __RPC_Game_ChangeEquip_ARG_uint32_index_uint64_id__& arg) {
    return ChangeEquip(m_world, arg.index(), arg.id());
  });
  Answer("ChangePetEquip", [this](const __RPC_Game_ChangePetEquip_ARG_uint64_petId_uint32_slot_uint64_eqiupId__& arg) {
    // Pet, slot and equipment id are all unsigned integers, so swapped arguments would still
    // compile; keep this order.
    return ChangePetEquip(m_world, arg.petid(), arg.slot(), arg.eqiupid());
  });
  Answer("DismemberPet",
         [this](const __RPC_Game_DismemberPet_ARG_IdList_ids__& arg) { return DismemberPet(m_world, arg.ids()); });
  Answer("DismemberEquip",
         [this](const __RPC_Game_DismemberEquip_ARG_IdList_ids__& arg) { return DismemberEquip(m_world, arg.ids()); });
  Answer("GetPetFosterInfo", [this](const __RPC_Game_GetPetFosterInfo_ARG_uint64_petId__& arg) {
    return GetPetFosterInfo(m_world, arg.petid());
  });
  Answer("FosterPet", [this](const __RPC_Game_FosterPet_ARG_uint64_petId_int32_level__& arg) {
    return FosterPet(m_world, arg.petid(), arg.level());
  });
  Answer("SavePetFoster", [this](const __RPC_Game_SavePetFoster_ARG_uint64_petId__& arg) {
    // Only the pet id arrives here, not the level, so whatever a save needs from an earlier
    // FosterPet must already be in the world.
    return SavePetFoster(m_world, arg.petid());
  });
  Answer("GetFosterInfo", [this] { return GetFosterInfo(m_world); });
  Answer("Foster", [this](const __RPC_Game_Foster_ARG_int32_level__& arg) { return Foster(m_world, arg.level()); });
  Answer("SaveFoster", [this] { return SaveFoster(m_world); });
}
