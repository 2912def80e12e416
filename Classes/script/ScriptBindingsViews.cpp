// Menu items, the director, scenes, scroll and table views, layout nodes,
// skeletons and the action base classes with sequences and spawns.
#include "ConfigurableNode.h"
#include "Script.h"
#include "ScriptBinder.h"
#include "ScriptHelpers.h"
#include "SpineAnimation.h"
#include "actions/Action.h"
#include "node/Node.h"
#include "actions/ActionComposite.h"
#include "director/Director.h"
#include "menu/MenuItem.h"
#include "node/Layer.h"
#include "node/Scene.h"
#include "skeleton/SkeletonAnimation.h"
#include "views/ScrollView.h"
#include "views/TableView.h"

using namespace engine;

namespace {

// A script function given for a data-source operation; any other value
// leaves that operation empty.
template <class R, class... A>
std::function<R(A...)> optionalFunction(chai::Engine& e, const chai::Value& v) {
  // Lets a script leave an operation out by passing a value such as 0. The result is then an empty
  // std::function, which the data source answers with a default: a zero size, a null cell or a
  // count of 0.
  if (v.type() != chai::Type::Function) return {};
  // The wrapper turns the C++ arguments into script values and the result back into R. A script
  // error inside the function is logged and yields a default value when the call comes from
  // outside a script.
  return script::scriptFunction<R, A...>(e, v);
}

// Binds Sequence and Spawn alike. List is the engine class that scripts see, while Helper supplies
// the creation functions for one to five actions. Each use makes 11 registrations: the type, seven
// functions and three conversions.
template <class List, class Helper>
void bindActionList(script::ScriptBinder& b, const std::string& name) {
  using FTA = FiniteTimeAction;
  b.type<List>(name);
  b.fn("initWithTwoActions", [](List& l, FTA* a, FTA* c) { return l.initWithTwoActions(a, c); });
  const std::string create = name + ".create";
  // The five functions share one name and are told apart by the number of arguments, so a script
  // can list up to five actions. Longer lists have to be nested, a sequence being itself a
  // finite-time action.
  b.fn(create, [](FTA* a) { return Helper::create(a); });
  b.fn(create, [](FTA* a, FTA* c) { return Helper::create(a, c); });
  b.fn(create, [](FTA* a, FTA* c, FTA* d) { return Helper::create(a, c, d); });
  b.fn(create, [](FTA* a, FTA* c, FTA* d, FTA* f) { return Helper::create(a, c, d, f); });
  b.fn(create, [](FTA* a, FTA* c, FTA* d, FTA* f, FTA* g) { return Helper::create(a, c, d, f, g); });
  // Calls List itself and not Helper, so this form does not pass through the helper's code.
  b.fn(name + ".createWithTwoActions", [](FTA* a, FTA* c) { return List::createWithTwoActions(a, c); });
  b.template base<List, ActionInterval>();
  b.template base<List, FiniteTimeAction>();
  b.template base<List, Action>();
}

}  // namespace

// Registers the third group and returns its count, at present 126. Unlike the other groups it also
// binds functions that need the engine when they are called, for charging work or for calling back
// into the script.
size_t Script::Init_s3() {
  script::ScriptBinder b(*m_chai);
  // The lambdas below capture e by reference, which binds them to the engine object and not to
  // this local name. They stay valid after the function returns, for as long as the engine lives.
  chai::Engine& e = *m_chai;

  b.type<MenuItem>("MenuItem");
  b.fn("activate", &MenuItem::activate);
  b.fn("selected", &MenuItem::selected);
  b.fn("unselected", &MenuItem::unselected);
  b.fn("registerScriptTapHandler", &MenuItem::registerScriptTapHandler);
  b.fn("unregisterScriptTapHandler", &MenuItem::unregisterScriptTapHandler);
  b.fn("isSelected", &MenuItem::isSelected);
  b.fn("MenuItem.create", [] { return MenuItem::create(); });
  // Without these a plain item, or a game's own item class, reaching a
  // script (a tap handler's argument) could use none of the node's members.
  b.base<MenuItem, NodeRGBA>();
  b.base<MenuItem, Node>();

  // Without a creation function or a base, a director can only reach a script as an object handed
  // to it.
  b.type<Director>("Director");
  b.fn("getRunningScene", &Director::getRunningScene);
  b.fn("getWinSize", &Director::getWinSize);

  b.type<Scene>("Scene");
  b.fn("Scene.create", [] { return Scene::create(); });
  b.base<Scene, Node>();

  b.type<ConfigurableNode>("ConfigurableNode");
  b.fn("getByName", [](ConfigurableNode& n, const std::string& name) { return n.getByName(name); });
  b.fn("getByNameChain", [](ConfigurableNode& n, const std::string& chain) { return n.getByNameChain(chain); });
  b.fn("setVar", &ConfigurableNode::setVar);
  b.fn("setVarChain", &ConfigurableNode::setVarChain);
  b.fn("ConfigurableNode.create",
       [](const Size& size, const std::string& file) { return ConfigurableNode::create(size, file); });
  b.base<ConfigurableNode, Node>();

  b.type<ScrollView>("ScrollView");
  b.fn("setContentOffset", [](ScrollView& v, const Point& p, bool animated) { v.setContentOffset(p, animated); });
  b.fn("getContentOffset", &ScrollView::getContentOffset);
  b.fn("getViewSize", &ScrollView::getViewSize);
  b.fn("setViewSize", &ScrollView::setViewSize);
  // Scripts see the direction as an integer, so the enum is cast on the way out and goes through
  // enumCode on the way in.
  b.fn("getDirection", [](const ScrollView& v) { return static_cast<int>(v.getDirection()); });
  b.fn("setDirection", [](ScrollView& v, int d) {
    // Codes outside the enumeration are held at the nearer end: 99 becomes both and -5 becomes
    // none.
    v.setDirection(script::enumCode(d, kScrollViewDirectionNone, kScrollViewDirectionBoth));
  });
  b.fn("getContainer", &ScrollView::getContainer);
  b.fn("ScrollView.create", [](const Size& size, Node* container) { return ScrollView::create(size, container); });
  b.base<ScrollView, Layer>();
  b.base<ScrollView, Node>();

  b.type<TableView>("TableView");
  b.fn("updateCellAtIndex", &TableView::updateCellAtIndex);
  b.fn("insertCellAtIndex", &TableView::insertCellAtIndex);
  b.fn("removeCellAtIndex", &TableView::removeCellAtIndex);
  b.fn("reloadData", &TableView::reloadData);
  b.fn("getDataSource", [](TableView& t) { return t.getDataSource(); });
  b.fn("TableView.create", [&e](TableViewDataSource* source, const Size& size) {
    // Building a view is host work that the interpreter's own step count would miss, so a fixed
    // price in steps and bytes is booked before the view is made. A loop that does little but
    // create views therefore runs out of budget.
    e.spend(ScriptHostBounds::kStepsPerTableView);
    e.charge(ScriptHostBounds::kBytesPerTableView);
    return CreateScriptTableView(source, size);
  });
  b.base<TableView, ScrollView>();
  b.base<TableView, Layer>();
  b.base<TableView, Node>();

  b.type<TableViewDataSource>("TableViewDataSource");
  // With these a script can question a data source directly, for example through
  // table.getDataSource(), as well as leave it to the table view.
  b.fn("tableCellSizeForIndex", &TableViewDataSource::tableCellSizeForIndex);
  b.fn("cellSizeForTable", &TableViewDataSource::cellSizeForTable);
  b.fn("tableCellAtIndex", &TableViewDataSource::tableCellAtIndex);
  b.fn("numberOfCellsInTableView", &TableViewDataSource::numberOfCellsInTableView);

  b.type<TableViewCell>("TableViewCell");
  b.fn("getIdx", &TableViewCell::getIdx);
  b.fn("setIdx", &TableViewCell::setIdx);
  b.fn("reset", &TableViewCell::reset);
  b.fn("setObjectID", &TableViewCell::setObjectID);
  b.fn("getObjectID", &TableViewCell::getObjectID);
  b.fn("TableViewCell.create", [&e] {
    // A cell is charged in steps only, while a table view is charged in bytes too.
    e.spend(ScriptHostBounds::kStepsPerCell);
    return CreateCCTableViewCell();
  });
  b.base<TableViewCell, Node>();

  // The four parameters are raw script values, so that a function and a filler such as 0 are both
  // accepted. Their order is size at an index, common cell size, cell at an index and number of
  // cells.
  b.fn("CreateDataSource", [&e](const chai::Value& sizeAtIndex, const chai::Value& cellSize,
                                const chai::Value& cellAtIndex, const chai::Value& count) {
    // Each template list gives the result type first and then the arguments the script function
    // receives. A result is converted to that type, so a count of -4 becomes an unsigned 0. The
    // engine pointer goes along as the last argument, so the engine has to outlive the data
    // source.
    return CCTableViewCreateHelper::create(optionalFunction<Size, TableView*, unsigned int>(e, sizeAtIndex),
                                           optionalFunction<Size, TableView*>(e, cellSize),
                                           optionalFunction<TableViewCell*, TableView*, unsigned int>(e, cellAtIndex),
                                           optionalFunction<unsigned int, TableView*>(e, count), &e);
  });

  using spine::Skeleton;
  using spine::SkeletonAnimation;
  b.type<Skeleton>("Skeleton");
  b.fn("setTimeScale", &Skeleton::setTimeScale);
  b.fn("boundingBox", [](const Skeleton& s) { return s.boundingBox(); });
  b.fn("setSkin", [](Skeleton& s, const std::string& skin) { return s.setSkin(skin); });
  b.base<Skeleton, NodeRGBA>();
  b.base<Skeleton, Node>();

  b.type<SkeletonAnimation>("SkeletonAnimation");
  b.fn("getAnimationLength", &SkeletonAnimation::getAnimationLength);
  // The whole chain of bases is listed, so that functions taking a Skeleton, such as setTimeScale,
  // also accept this class.
  b.base<SkeletonAnimation, Skeleton>();
  b.base<SkeletonAnimation, NodeRGBA>();
  b.base<SkeletonAnimation, Node>();

  b.type<SpineAnimation>("SpineAnimation");
  b.fn("GetSpineAnimation", [](SpineAnimation& s) { return s.GetSpineAnimation(); });
  b.fn("PlayAnimation", &SpineAnimation::PlayAnimation);
  b.fn("SetLoop", &SpineAnimation::SetLoop);
  b.fn("setFlipx", &SpineAnimation::setFlipx);
  b.fn("SpineAnimation.create", [](const char* skeleton, const char* atlas, const char* skin) {
    return SpineAnimation::create(skeleton, atlas, skin);
  });
  b.base<SpineAnimation, SkeletonAnimation>();
  b.base<SpineAnimation, Skeleton>();
  b.base<SpineAnimation, NodeRGBA>();
  b.base<SpineAnimation, Node>();

  // These two are free functions in scripts, under upper-case names. They take the same arguments
  // and differ in the C++ function they call.
  b.fn("CREATE_ANIMATION_ACTION",
       [](const char* name, float duration, bool loop) { return CreateAnimationAction(name, duration, loop); });
  b.fn("CREATE_ANIMATION_ACTION_NO_RESET",
       [](const char* name, float duration, bool loop) { return CreateAnimationActionNOReset(name, duration, loop); });

  // The members bound here serve each action kind through its conversion to Action, so getTag
  // works on a RepeatForever as on a MoveTo.
  b.type<Action>("Action");
  b.fn("isDone", &Action::isDone);
  b.fn("startWithTarget", &Action::startWithTarget);
  b.fn("stop", &Action::stop);
  b.fn("step", &Action::step);
  b.fn("getTarget", &Action::getTarget);
  b.fn("setTarget", &Action::setTarget);
  b.fn("getOriginalTarget", &Action::getOriginalTarget);
  b.fn("setOriginalTarget", &Action::setOriginalTarget);
  b.fn("getTag", &Action::getTag);
  b.fn("setTag", &Action::setTag);
  b.fn("Action.create", [] { return Action::create(); });

  b.type<FiniteTimeAction>("FiniteTimeAction");
  b.fn("getDuration", &FiniteTimeAction::getDuration);
  b.fn("setDuration", &FiniteTimeAction::setDuration);
  // Bound on the finite-time class, so interval and instant kinds share it through their
  // conversions, while RepeatForever, which converts to Action alone, does not.
  b.fn("reverse", [](FiniteTimeAction& a) { return a.reverse(); });
  b.base<FiniteTimeAction, Action>();

  b.type<ActionInterval>("ActionInterval");
  b.fn("getElapsed", &ActionInterval::getElapsed);
  b.fn("initWithDuration", &ActionInterval::initWithDuration);
  b.fn("ActionInterval.create", [](float d) { return ActionInterval::create(d); });
  b.base<ActionInterval, FiniteTimeAction>();
  b.base<ActionInterval, Action>();

  // Comes to 22 registrations for the two classes together.
  bindActionList<Sequence, CCSequenceCreateHelper>(b, "Sequence");
  bindActionList<Spawn, CCSpawnCreateHelper>(b, "Spawn");
  return b.count();
}
