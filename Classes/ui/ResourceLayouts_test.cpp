// The package's own assets: every picture of the image manifest is written as
// a valid PNG of its size, every layout file under Resources/ builds without
// a single log line (no failed element, no missing picture), and every
// control a screen looks up exists with the kind the screen expects.
//
// A screen that adds a layout adds its file and the names it looks up to
// kScreens below.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "CCProgerssBar.h"
#include "ConfigurableNode.h"
#include "GameException.h"
#include "GridView.h"
#include "LinearLayout.h"
#include "base/FileUtils.h"
#include "image/Image.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "testing/TestDriver.h"
#include "testkit/LogCapture.h"
#include "text/Label.h"
#include "views/EditBox.h"
#include "views/TableView.h"

using engine::Node;

namespace {

// The type a screen expects behind a name. Node is the weakest demand, met by any node that
// exists, and MenuItem also accepts an image item, which derives from it. A new value needs a case
// in both KindName and IsKind; neither switch has a default, so a compiler that warns about
// unhandled enumerators can point out the gap.
enum class Kind { MenuItem, MenuItemImage, Menu, Label, LineLayout, EditBox, TableView, GridView, ProgressBar, Node };

// One expected name in a layout. "imageBg.petInfoRect.rect", for example, is resolved link by link
// by getByNameChain, starting at the root of the built file. The pointer is not owned; the table
// fills it with string literals, which live as long as the program.
struct Control {
  const char* name;  // a dotted chain reaches into imports
  Kind kind;
};

// One layout file with the names to find in it. The path uses forward slashes and has no leading
// one, because the lookup test appends it directly to GAME_RESOURCES_DIR, so that macro has to end
// in a separator.
struct Screen {
  const char* file;  // below Resources/
  std::vector<Control> controls;
};

// The controls each screen looks up in its layout files.
const std::vector<Screen> kScreens = {
    // Dialog
    {"cellBg22.xml", {{"menu", Kind::Menu}, {"closeItem", Kind::MenuItemImage}}},
    {"cellBg24.xml", {{"menu", Kind::Menu}, {"closeItem", Kind::MenuItemImage}, {"confirmBtn", Kind::MenuItemImage}}},
    {"cellBg27.xml",
     {{"fLine", Kind::LineLayout},
      {"sLine", Kind::LineLayout},
      {"tLine", Kind::LineLayout},
      {"menu", Kind::Menu},
      {"firstBtn", Kind::MenuItemImage},
      {"secondBtn", Kind::MenuItemImage}}},
    {"cellBg28.xml", {{"menu", Kind::Menu}, {"closeItem", Kind::MenuItemImage}}},
    // Common background of the content region
    {"cellBg1.xml", {{"bg", Kind::Node}}},
    {"cellBg2.xml", {{"bg", Kind::Node}}},
    {"cellBg6.xml", {{"bg", Kind::Node}}},
    {"cellBg8.xml", {{"bg", Kind::Node}}},
    {"cellBg10.xml", {{"bg", Kind::Node}}},
    // Share pop-up
    {"shareApp/shareApp.xml",
     {{"bg", Kind::Node},
      {"menu", Kind::Menu},
      {"sina", Kind::MenuItemImage},
      {"tencent", Kind::MenuItemImage},
      {"weixin", Kind::MenuItemImage}}},
    // Object description dialog
    {"QibaoTower/itemDes.xml", {{"mainBg", Kind::Node}, {"closeItem", Kind::MenuItemImage}}},
    {"QibaoTower/itemDes2.xml", {{"mainBg", Kind::Node}, {"closeItem", Kind::MenuItemImage}}},
    // Tower screen, road cells and ranking
    {"QibaoTower/main.xml",
     {{"mainRect", Kind::Node},
      {"LeftSide", Kind::Node},
      {"challengePrizeTxt", Kind::Label},
      {"dropGridView", Kind::GridView},
      {"towerRoadTableView", Kind::TableView},
      {"currentLayerValue", Kind::Node},
      {"conditionTxt", Kind::Label},
      {"failaresPrizeTxt", Kind::Label},
      {"guwuHpCostNode", Kind::Node},
      {"guwuApCostNode", Kind::Node},
      {"guwuHPResult", Kind::Label},
      {"guwuAPResult", Kind::Label},
      {"guwuHPResultEffect", Kind::Label},
      {"guwuAPResultEffect", Kind::Label},
      {"barbg", Kind::Node},
      {"healthItem", Kind::MenuItemImage},
      {"attackItem", Kind::MenuItemImage},
      {"challengebotton", Kind::MenuItemImage},
      {"introducebotton", Kind::MenuItemImage}}},
    {"QibaoTower/towerRoadCell0.xml",
     {{"floorBg", Kind::Node}, {"headIcon", Kind::Node}, {"name", Kind::Label}, {"th", Kind::Label}}},
    {"QibaoTower/towerRoadCell3.xml",
     {{"floorBg", Kind::Node}, {"headIcon", Kind::Node}, {"name", Kind::Label}, {"th", Kind::Label}}},
    {"QibaoTower/starSort.xml",
     {{"closeBtn", Kind::MenuItemImage},
      {"rankListTableView", Kind::TableView},
      {"selfRankNode", Kind::Node},
      {"ranking", Kind::Label},
      {"yesterdayranking", Kind::Label},
      {"cellSizeNode", Kind::Node},
      {"tip", Kind::Node}}},
    {"QibaoTower/starRankCell.xml",
     {{"ranking", Kind::Label},
      {"sortTTF1", Kind::Label},
      {"icon", Kind::Node},
      {"name", Kind::Label},
      {"level", Kind::Label},
      {"maxFloorValue", Kind::Label},
      {"awardTxt", Kind::Node}}},
    // Announcement panel
    {"systemAnnounceBg.xml", {{"menu", Kind::Menu}, {"close", Kind::MenuItemImage}}},
    // Campaign: stage panel, essence-stage panel, star prize, map offsets, task teaser and story
    {"gameStage/stageInfo.xml",
     {{"closeBtn", Kind::MenuItemImage},
      {"headIco", Kind::Node},
      {"stageName", Kind::Label},
      {"physical", Kind::Label},
      {"surplus", Kind::Label},
      {"dropListBkgnd", Kind::Node},
      {"dropListContainer", Kind::Node},
      {"maxDropCount", Kind::Node},
      {"dropItemMargin", Kind::Node},
      {"d100Offset", Kind::Node},
      {"block", Kind::Node},
      {"star1", Kind::Node},
      {"xing1", Kind::Node},
      {"challengeBk1", Kind::Node},
      {"simpleBk1", Kind::Node},
      {"panel1", Kind::MenuItemImage},
      {"dekaronBtn1", Kind::MenuItemImage},
      {"sweepBtn1", Kind::MenuItemImage},
      {"center1", Kind::Label},
      {"conditions1", Kind::Label},
      {"1-1", Kind::Node},
      {"1-2", Kind::Node},
      {"star2", Kind::Node},
      {"xing2", Kind::Node},
      {"challengeBk2", Kind::Node},
      {"simpleBk2", Kind::Node},
      {"panel2", Kind::MenuItemImage},
      {"dekaronBtn2", Kind::MenuItemImage},
      {"sweepBtn2", Kind::MenuItemImage},
      {"center2", Kind::Label},
      {"conditions2", Kind::Label},
      {"2-1", Kind::Node},
      {"2-2", Kind::Node},
      {"star3", Kind::Node},
      {"xing3", Kind::Node},
      {"challengeBk3", Kind::Node},
      {"simpleBk3", Kind::Node},
      {"panel3", Kind::MenuItemImage},
      {"dekaronBtn3", Kind::MenuItemImage},
      {"sweepBtn3", Kind::MenuItemImage},
      {"center3", Kind::Label},
      {"conditions3", Kind::Label},
      {"3-1", Kind::Node},
      {"3-2", Kind::Node}}},
    {"gameStage/stageEssenceInfo.xml",
     {{"closeBtn", Kind::MenuItemImage},
      {"dekaronBtn", Kind::MenuItemImage},
      {"headIco", Kind::Node},
      {"stageName", Kind::Label},
      {"physical", Kind::Label},
      {"surplus", Kind::Label},
      {"itemTableView", Kind::TableView},
      {"dropListContainer", Kind::Node},
      {"maxDropCount", Kind::Node},
      {"dropItemMargin", Kind::Node},
      {"d100Offset", Kind::Node},
      {"block", Kind::Node}}},
    {"gameStage/prize.xml",
     {{"closeBtn", Kind::MenuItemImage},
      {"getBtn", Kind::MenuItemImage},
      {"starNumber", Kind::Label},
      {"itemTableView", Kind::TableView}}},
    {"map/map.xml", {{"starOffset", Kind::Node}}},
    {"task/mainTaskTitle.xml", {{"item", Kind::MenuItemImage}, {"title", Kind::Label}}},
    {"taskComplete.xml",
     {{"infoBg", Kind::Node},
      {"TextTaskName", Kind::Label},
      {"LabelGold", Kind::Label},
      {"x2", Kind::Node},
      {"LabelStar", Kind::Label},
      {"x3", Kind::Node},
      {"LabelExp", Kind::Label},
      {"getAwardBtn", Kind::MenuItemImage}}},
    {"task/story.xml",
     {{"closeBtn", Kind::MenuItemImage},
      {"storyName", Kind::Label},
      {"storytext", Kind::Label},
      {"taskIconNode", Kind::Node},
      {"awardNumber", Kind::Label}}},
    // Sweep screen, its summary and an award line
    {"template/sweepLayer/layer.xml",
     {{"RightBg", Kind::Node},
      {"LeftBg", Kind::Node},
      {"dropbg", Kind::Node},
      {"apBtn", Kind::MenuItemImage},
      {"buyApBtn", Kind::MenuItemImage},
      {"apLabel", Kind::Label},
      {"apPrice", Kind::Label},
      {"diamondSp1", Kind::Node},
      {"robotBtn", Kind::MenuItemImage},
      {"buyRobotBtn", Kind::MenuItemImage},
      {"robotLabel", Kind::Label},
      {"robotPrice", Kind::Label},
      {"diamondSp2", Kind::Node},
      {"robotDescription", Kind::Label},
      {"robotCount", Kind::Label},
      {"CountTail", Kind::Label},
      {"sweepOnceNode", Kind::Node},
      {"sweepMoreNode", Kind::Node},
      {"sweepEnabledTxtFormat", Kind::Label},
      {"sweepDisabledTxtFormat", Kind::Label},
      {"canNotResetStage", Kind::Label},
      {"waitDescription", Kind::Label}}},
    {"template/sweepLayer/summary.xml",
     {{"level", Kind::Label},
      {"explabel", Kind::Label},
      {"goldlabel", Kind::Label},
      {"itemlabel", Kind::Label},
      {"petlabel", Kind::Label},
      {"close", Kind::MenuItemImage},
      {"menu", Kind::Menu}}},
    {"template/sweepLayer/AwardUnit.xml", {{"face", Kind::Node}, {"name", Kind::Label}, {"drop", Kind::Label}}},
    // Settings, account information, gift code and rename panels
    {"systemLayer/main.xml",
     {{"close", Kind::MenuItemImage},
      {"soundEffect", Kind::MenuItemImage},
      {"bgMusic", Kind::MenuItemImage},
      {"film", Kind::MenuItemImage},
      {"logout", Kind::MenuItemImage},
      {"bindAccount", Kind::Node},
      {"accountCenter", Kind::Node},
      {"accountInfo", Kind::MenuItemImage},
      {"help", Kind::MenuItemImage}}},
    {"systemLayer/accountinfo.xml",
     {{"characterNameValue", Kind::Label},
      {"characterIDValue", Kind::Label},
      {"serverValue", Kind::Label},
      {"versionValue", Kind::Label},
      {"resourceValue", Kind::Label}}},
    {"systemLayer/giftPackageExchange.xml",
     {{"close", Kind::MenuItemImage}, {"take", Kind::MenuItemImage}, {"input", Kind::EditBox}}},
    {"activity/rename_username.xml", {{"confirmItem", Kind::MenuItemImage}, {"input", Kind::EditBox}}},
    // The common ranking list, the first-recharge and the server-opening windows
    {"comRanking/comRankingLayer.xml",
     {{"closeBtn", Kind::MenuItemImage}, {"rankListTableView", Kind::TableView}, {"cellSizeNode", Kind::Node}}},
    {"comRanking/comRankingCell.xml",
     {{"ranking", Kind::Label},
      {"sortTTF1", Kind::Label},
      {"sortTTF2", Kind::Label},
      {"sortTTF3", Kind::Label},
      {"icon", Kind::MenuItemImage},
      {"name", Kind::Label},
      {"level", Kind::Label}}},
    {"activity/firstRechargeAward.xml",
     {{"closeItem", Kind::MenuItemImage},
      {"recharge", Kind::MenuItemImage},
      {"sprite1", Kind::Node},
      {"effect", Kind::Node},
      {"item0", Kind::MenuItemImage},
      {"item1", Kind::MenuItemImage},
      {"item2", Kind::MenuItemImage}}},
    {"activity/start_activity.xml",
     {{"closeItem", Kind::MenuItemImage},
      {"lefttable", Kind::Node},
      {"requiredata", Kind::Label},
      {"requiretext", Kind::Label},
      {"countnumber", Kind::Label},
      {"activity_states_complete", Kind::Node},
      {"activity_states_finish", Kind::Node},
      {"rightaword", Kind::Node},
      {"present", Kind::Label}}},
    // Pets: formation panel, lineup screen and the detail panel's parts
    {"formation.xml",
     {{"unit0", Kind::Node},
      {"unit1", Kind::Node},
      {"unit2", Kind::Node},
      {"unit3", Kind::Node},
      {"unit4", Kind::Node},
      {"unit5", Kind::Node},
      {"closeBtn", Kind::MenuItemImage}}},
    {"petLayer/petLineup.xml",
     {{"lockHintText", Kind::Label},
      {"companionNode", Kind::Node},
      {"infoNode", Kind::Node},
      {"teamBar", Kind::Node},
      {"stuntman", Kind::MenuItemImage},
      {"lock", Kind::MenuItem},
      {"imageBg", Kind::Node},
      {"equip", Kind::Node},
      {"changePet", Kind::MenuItemImage},
      {"changePetNode", Kind::Node},
      {"changePetMenuItem", Kind::MenuItemImage},
      {"showLeftOne", Kind::MenuItemImage},
      {"showRightOne", Kind::MenuItemImage},
      {"hitLabel", Kind::Label},
      {"scroll", Kind::Node},
      {"leftBg", Kind::Node},
      {"infoBg", Kind::Node},
      {"teamBar.btnFormation", Kind::MenuItemImage},
      {"teamBar.effigy0", Kind::MenuItemImage},
      {"teamBar.effigy1", Kind::MenuItemImage},
      {"teamBar.effigy2", Kind::MenuItemImage},
      {"teamBar.effigy3", Kind::MenuItemImage},
      {"teamBar.effigy4", Kind::MenuItemImage},
      {"teamBar.effigy5", Kind::MenuItemImage},
      {"teamBar.secondOffset", Kind::Node},
      {"teamBar.power", Kind::Node},
      {"teamBar.menu", Kind::Menu},
      {"teamBar.selectRect", Kind::Node},
      {"teamBar.menuBg", Kind::Node},
      {"equip.equip1", Kind::MenuItemImage},
      {"equip.equip2", Kind::MenuItemImage},
      {"equip.equip3", Kind::MenuItemImage},
      {"equip.equip4", Kind::MenuItemImage},
      {"equip.menu", Kind::Menu},
      {"companionNode.pet0", Kind::MenuItemImage},
      {"companionNode.pet1", Kind::MenuItemImage},
      {"companionNode.pet2", Kind::MenuItemImage},
      {"companionNode.pet3", Kind::MenuItemImage},
      {"companionNode.pet4", Kind::MenuItemImage},
      {"companionNode.pet5", Kind::MenuItemImage},
      {"companionNode.morale", Kind::Label},
      {"companionNode.buff", Kind::Label},
      {"imageBg.image", Kind::Node},
      {"imageBg.name", Kind::Label},
      {"imageBg.level", Kind::Label},
      {"imageBg.profession", Kind::MenuItemImage},
      {"imageBg.professionName", Kind::Label},
      {"imageBg.tupo", Kind::Label},
      {"imageBg.starContainer", Kind::Node},
      {"imageBg.petInfoRect.rect", Kind::Node}}},
    {"petLayer/basicInfo.xml", {{"vip", Kind::Label}, {"pvp", Kind::Label}}},
    // Pets: the pet screen's list page and its rows
    {"petLayer/petList.xml",
     {{"bgBugUnit", Kind::Node}, {"tip", Kind::Node}, {"list", Kind::TableView}, {"petCount", Kind::Label}}},
    {"petLayer/petCell.xml",
     {{"icon", Kind::MenuItemImage},
      {"name", Kind::Label},
      {"text", Kind::Label},
      {"nameTTF", Kind::Label},
      {"teamIn", Kind::Label},
      {"button1", Kind::MenuItemImage},
      {"button2", Kind::MenuItemImage},
      {"button3", Kind::MenuItemImage}}},
    {"petLayer/petHaveCell.xml",
     {{"icon", Kind::MenuItemImage},
      {"name", Kind::Label},
      {"text", Kind::Label},
      {"nameTTF", Kind::Label},
      {"select", Kind::Node},
      {"button1", Kind::MenuItemImage}}},
    {"petLayer/depictInfo.xml",
     {{"hp", Kind::Label},
      {"PhyAtt", Kind::Label},
      {"PhyDef", Kind::Label},
      {"magAtt", Kind::Label},
      {"magDef", Kind::Label},
      {"phyAttTitle", Kind::Label},
      {"magAttTitle", Kind::Label},
      {"qualityValue", Kind::Label}}},
    {"petLayer/depictChaInfo.xml",
     {{"hp", Kind::Label},
      {"PhyAtt", Kind::Label},
      {"PhyDef", Kind::Label},
      {"magAtt", Kind::Label},
      {"magDef", Kind::Label},
      {"phyAttTitle", Kind::Label},
      {"magAttTitle", Kind::Label}}},
    {"template/petLayer/background.xml", {{"bg", Kind::Node}}},
    // Main hub: top menu and special-activity column
    {"template/GameMainLayer/topMenu.xml",
     {{"bottomBgBg", Kind::Node},
      {"petBtn", Kind::MenuItemImage},
      {"equipBtn", Kind::MenuItemImage},
      {"achBtn", Kind::MenuItemImage},
      {"activityBtn", Kind::MenuItemImage},
      {"teamBtn", Kind::MenuItemImage},
      {"packetBtn", Kind::MenuItemImage},
      {"socialBtn", Kind::MenuItemImage},
      {"emailBtn", Kind::MenuItemImage},
      {"chatBtn", Kind::MenuItemImage},
      {"emailRedTip", Kind::Node},
      {"lable1", Kind::Label},
      {"achRedTip", Kind::Node}}},
    {"template/GameMainLayer/topActivity.xml",
     {{"firstChargeBtn", Kind::MenuItemImage},
      {"wonderfulBtn", Kind::MenuItemImage},
      {"levelPrizeBtn", Kind::MenuItemImage},
      {"trialBtn", Kind::MenuItemImage},
      {"openServerActivityBtn", Kind::MenuItemImage}}},
    // Rage gauge of the battle's figures
    // Arena: spirit-stone ranking tab with its cells, and the PvP result
    {"pvp/main.xml",
     {{"rankListTableView", Kind::TableView},
      {"itemGridView", Kind::GridView},
      {"myscoreValue", Kind::Label},
      {"myrankValue", Kind::Label}}},
    {"pvp/rankCell.xml", {{"ranking", Kind::Label}, {"name", Kind::Label}, {"integral", Kind::Label}}},
    {"pvp/awardCell.xml",
     {{"text1", Kind::Label},
      {"text2", Kind::Label},
      {"item0", Kind::MenuItemImage},
      {"item1", Kind::MenuItemImage},
      {"item2", Kind::MenuItemImage}}},
    {"fight/pvpResult.xml",
     {{"player1", Kind::Label},
      {"player2", Kind::Label},
      {"robLingshiCount", Kind::Label},
      {"rankStatusSuccess", Kind::Node},
      {"rankStatusFailed", Kind::Node},
      {"successUpdate", Kind::Node},
      {"originalBg", Kind::Node},
      {"newBg", Kind::Node}}},
    {"fight/RageBar.xml",
     {{"slot1", Kind::Node},
      {"slot8", Kind::Node},
      {"bkgndInsetPoint1", Kind::Node},
      {"bkgndInsetPoint2", Kind::Node},
      {"bkgndOffset", Kind::Node},
      {"bkgndWidthParameters", Kind::Node},
      {"firstSlotOffset", Kind::Node},
      {"freezedInsetPoint1", Kind::Node},
      {"freezedInsetPoint2", Kind::Node},
      {"freezedOffset", Kind::Node},
      {"freezedWidthParameters", Kind::Node}}},
};

// Gives the wording for the failure message of the lookup test, which then reads like "closeItem
// is not a image menu item" after the file's name.
const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::MenuItem: return "menu item";
    case Kind::MenuItemImage: return "image menu item";
    case Kind::Menu: return "menu";
    case Kind::Label: return "label";
    case Kind::LineLayout: return "line layout";
    case Kind::EditBox: return "edit box";
    case Kind::TableView: return "table view";
    case Kind::GridView: return "grid view";
    case Kind::ProgressBar: return "progress bar";
    case Kind::Node: return "node";
  }
  // Reached only by a value outside the enumeration; the function still has to return something
  // printable there, as the result goes straight into a message.
  return "?";
}

// Tests the dynamic type of a node. A null node fails for every kind, because dynamic_cast of null
// gives null and Node compares the pointer itself, so callers need no check of their own.
bool IsKind(Node* n, Kind kind) {
  switch (kind) {
    case Kind::MenuItem: return dynamic_cast<engine::MenuItem*>(n) != nullptr;
    case Kind::MenuItemImage: return dynamic_cast<engine::MenuItemImage*>(n) != nullptr;
    case Kind::Menu: return dynamic_cast<engine::Menu*>(n) != nullptr;
    case Kind::Label: return dynamic_cast<engine::LabelTTF*>(n) != nullptr;
    case Kind::LineLayout: return dynamic_cast<LinearLayout*>(n) != nullptr;
    case Kind::EditBox: return dynamic_cast<engine::EditBox*>(n) != nullptr;
    case Kind::TableView:
      // A grid view also passes the cast to TableView, so it is excluded here. Without the second
      // test a layout that declares a grid where the screen expects a plain table would go
      // unnoticed.
      return dynamic_cast<engine::TableView*>(n) != nullptr && dynamic_cast<GridView*>(n) == nullptr;
    case Kind::GridView: return dynamic_cast<GridView*>(n) != nullptr;
    case Kind::ProgressBar: return dynamic_cast<CCProgerssBar*>(n) != nullptr;
    // Existence is enough: these names may stand for pictures, containers or mere position marks,
    // and the table does not tell them apart.
    case Kind::Node: return n != nullptr;
  }
  return false;
}

// Gives each test its own driver and log capture, and a helper that builds a layout and reports
// what was logged meanwhile. A layout counts as clean when that report is empty.
class ResourceAssets : public ::testing::Test {
protected:
  ResourceAssets() : m_driver(Options()), m_capture(m_log) {
    // The manifest's pictures are read from the build directory, while the layouts come from the
    // package root set in Options(). With this extra search path a layout's picture can be found
    // in either place, so it has to be added before the first Build().
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
  }
  // Static, because the constructor calls it to initialize m_driver, at a time when the other
  // members do not exist yet.
  static engine::TestDriver::Options Options() {
    engine::TestDriver::Options o;
    o.packageRoot = GAME_RESOURCES_DIR;
    return o;
  }
  // Builds one layout and returns the log lines this produced, each ended by a line break; an
  // empty result means that nothing was logged. The root is left in m_node for the caller, and the
  // next call replaces it.
  std::string Build(const std::string& file) {
    // Drops lines from the driver's start or from an earlier layout, which would otherwise be
    // blamed on this file.
    m_log.clear();
    ConfigurableNode* ui = ConfigurableNode::create(engine::Size(400, 240), file);
    // The pointer is stored without a retain, and the tests here use it right after the build,
    // before running any frame. A test that needs the node for longer has to hold a reference
    // itself.
    m_node = ui;
    std::string lines;
    // Joining all the lines lets a failed comparison with the empty string print everything that
    // was logged, not just the first problem.
    for (const std::string& l : m_log) lines += l + "\n";
    return lines;
  }
  engine::TestDriver m_driver;
  // Declared before m_capture, which writes into it: members are built in order of declaration and
  // destroyed in reverse, so the list exists for the whole life of the capture. Swapping the two
  // would break that.
  std::vector<std::string> m_log;
  engine::LogCapture m_capture;
  ConfigurableNode* m_node = nullptr;
};

// Reads four bytes as a big-endian number, the byte order PNG uses: 00 00 01 02 gives 258. The
// caller must make sure that at + 3 lies inside the string, since nothing is checked here.
uint32_t Read32(const std::string& s, size_t at) {
  // The step through uint8_t matters where char is signed: a byte FF would otherwise widen to
  // FFFFFFFF and overwrite the higher bytes in the combined value.
  return (uint32_t(uint8_t(s[at])) << 24) | (uint32_t(uint8_t(s[at + 1])) << 16) | (uint32_t(uint8_t(s[at + 2])) << 8) |
         uint32_t(uint8_t(s[at + 3]));
}

// Every chunk's CRC holds and the image data inflates to one filter byte
// and width RGBA pixels per row.
std::string PngProblem(const std::string& png, int width, int height) {
  // Chunks start after the signature of 8 bytes, which is skipped here without being compared.
  // Input too short for even one chunk never enters the loop and ends as "no IEND".
  size_t at = 8;
  std::string idat;
  bool ended = false;
  // A chunk takes at least 12 bytes: 4 for the length, 4 for the type and 4 for the CRC. The
  // length counts the data alone, so an empty chunk such as IEND is exactly 12 long.
  while (at + 12 <= png.size()) {
    const uint32_t length = Read32(png, at);
    // Has to come before the data and the CRC are read, because the length is taken from the file
    // and may point beyond its end.
    if (at + 12 + length > png.size()) return "a chunk runs past the end";
    // Type and data together, since the CRC covers both but not the length field. For a header
    // chunk at 8 with 13 data bytes, this takes 17 bytes from 12 on, the CRC stands at 29 and the
    // next chunk begins at 33.
    const std::string body = png.substr(at + 4, 4 + length);
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    if (crc != Read32(png, at + 8 + length)) return "bad CRC in " + body.substr(0, 4);
    // An encoder may split the image over several IDAT chunks that form one zlib stream, so the
    // pieces are joined in file order, without their type bytes, and inflated once at the end.
    if (body.compare(0, 4, "IDAT") == 0) idat += body.substr(4);
    // Only noted here; the loop goes on, so whole chunks after the end marker get their length and
    // CRC checked as well.
    if (body.compare(0, 4, "IEND") == 0) ended = true;
    at += 12 + length;
  }
  // Catches a file cut off cleanly between two chunks, where each chunk read so far was in order.
  if (!ended) return "no IEND";
  // The exact size of the inflated rows at four bytes a pixel plus one filter byte: 2 by 3 pixels
  // give 3 * (1 + 8) = 27. This fits 8-bit RGBA without interlacing, and a picture stored in
  // another way is reported as a problem. The casts make the product use zlib's wider type, not
  // int.
  uLongf size = static_cast<uLongf>(height) * (1 + 4 * static_cast<uLongf>(width));
  // One byte more than expected, so data that is a single byte too long still inflates and is then
  // reported with its size. Anything longer overflows the buffer, and uncompress returns an error.
  std::vector<Bytef> pixels(size + 1);
  // Holds the room in the buffer on the way in and the number of bytes written on the way out.
  uLongf got = pixels.size();
  if (uncompress(pixels.data(), &got, reinterpret_cast<const Bytef*>(idat.data()), idat.size()) != Z_OK)
    return "image data does not inflate";
  // Data that is too short inflates without an error, so only this comparison finds missing rows.
  if (got != size) return "image data of " + std::to_string(got) + " bytes";
  return "";
}

// Goes through the manifest line by line, each naming a path, a width and a height, and compares
// them with the file in the build directory. The header's size and the amount of pixel data are
// both measured against the manifest, so a header that is right over data that is wrong still
// fails.
TEST_F(ResourceAssets, EveryPictureOfTheManifestIsAValidPngOfItsSize) {
  std::ifstream manifest(GAME_IMAGE_MANIFEST);
  ASSERT_TRUE(manifest);
  std::string line;
  int pictures = 0;
  while (std::getline(manifest, line)) {
    std::istringstream fields(line);
    std::string path;
    int width = 0, height = 0;
    // A blank line fails the extraction and is skipped before path[0] is looked at; a line whose
    // first field begins with # is a comment.
    if (!(fields >> path) || path[0] == '#') continue;
    // Stops the test at a malformed line, as the sizes needed for the checks below would be
    // missing.
    ASSERT_TRUE(fields >> width >> height) << line;
    std::ifstream file(std::string(GAME_BUILD_RESOURCES_DIR) + path, std::ios::binary);
    ASSERT_TRUE(file) << path;
    // Reads the whole file into memory. The parentheses around the first iterator are needed,
    // because without them the line would declare a function. Binary mode above keeps the bytes
    // free of line-end conversion.
    const std::string png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    int w = 0, h = 0;
    engine::Image::Format format;
    // Must succeed before format, w and h are looked at: format has no initial value of its own.
    ASSERT_TRUE(
        engine::Image::readSize(reinterpret_cast<const unsigned char*>(png.data()), png.size(), &w, &h, &format))
        << path;
    EXPECT_EQ(format, engine::Image::kFmtPng);
    EXPECT_EQ(w, width) << path;
    EXPECT_EQ(h, height) << path;
    // Gets the manifest's size, not the one from the header, and returns a text, so a failure
    // prints the reason next to the path.
    EXPECT_EQ(PngProblem(png, width, height), "") << path;
    ++pictures;
  }
  // Without this, a manifest that is empty or holds nothing but comments would pass, having
  // checked no picture.
  EXPECT_GT(pictures, 0);
}

// Walks the directory itself and not kScreens, so a layout that no row of the table names is built
// as well.
TEST_F(ResourceAssets, EveryLayoutFileBuildsCleanly) {
  int layouts = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(GAME_RESOURCES_DIR)) {
    if (entry.path().extension() != ".xml") continue;
    // The path is made relative to the package root and given forward slashes on every platform,
    // as in "gameStage/prize.xml", which is the form the table uses too.
    const std::string file = std::filesystem::relative(entry.path(), GAME_RESOURCES_DIR).generic_string();
    EXPECT_EQ(Build(file), "") << file;
    // A missing root ends the test, whereas logged lines alone let it go on, so that one run lists
    // all the layouts with complaints.
    ASSERT_NE(m_node, nullptr) << file;
    ++layouts;
  }
  // Guards against a walk that finds too little, such as an empty directory. Each row of the table
  // names a different file, so there must be at least as many layouts as rows; more are fine.
  EXPECT_GE(layouts, static_cast<int>(kScreens.size()));
}

// Builds each file of the table once and looks up its names in that one tree. A wrong name or type
// is recorded and the loop goes on, so a single run shows all the mismatches.
TEST_F(ResourceAssets, ScreensFindTheControlsTheyLookUp) {
  for (const Screen& screen : kScreens) {
    // Checked before the build, so a misspelled or missing file is named as such; it also ends the
    // test, and the rows after it are not tried.
    ASSERT_TRUE(std::filesystem::exists(std::string(GAME_RESOURCES_DIR) + screen.file)) << screen.file;
    EXPECT_EQ(Build(screen.file), "") << screen.file;
    for (const Control& c : screen.controls) {
      Node* node = nullptr;
      try {
        node = m_node->getByNameChain(c.name);
      } catch (const GameException& e) {
        ADD_FAILURE() << screen.file << ": " << e.what();
        continue;
      }
      // Reached only when the lookup returned. A null result fails here too, even for Kind::Node.
      EXPECT_TRUE(IsKind(node, c.kind)) << screen.file << ": " << c.name << " is not a " << KindName(c.kind);
    }
  }
}

}  // namespace
