// The value types, the node class and the free functions that close the
// registrations; the four groups between them are in their own files.
#include <cstdint>
#include <string>

#include "Layout.h"
#include "Script.h"
#include "ScriptBinder.h"
#include "actions/Action.h"
#include "base/Geometry.h"
#include "base/Random.h"
#include "director/Director.h"
#include "node/Node.h"
#include "scheduler/Scheduler.h"

using namespace engine;

namespace {

// The scheduler key of a script function's timer on a node: the function
// object's identity, so the same function value unschedules it.
std::string timerKey(const chai::Value& fn) {
  // The address is written in decimal, so a function object at 4096 gets "script:4096". Two
  // functions with the same body are separate objects and have different keys.
  return "script:" + std::to_string(reinterpret_cast<std::uintptr_t>(fn.as_function()));
}

// Starts a timer that calls a script function with the elapsed time. The node and the function's
// key together identify the timer, and "unschedule" has to pass the same pair to find it. The
// interval is not part of the key.
void scheduleScript(chai::Engine& e, Node& node, const chai::Value& fn, float interval, unsigned int repeat,
                    float delay) {
  // This has to come before timerKey: it raises ConversionError for a value that is not a
  // function, while timerKey reads the value as a function unchecked. The result is taken as a raw
  // value, so the function may return anything, and it is dropped.
  std::function<void(float)> call = script::scriptFunction<chai::Value, float>(e, fn);
  node.getScheduler()->schedule(
      [call](float dt) {
        // The scheduler calls this outside the guard of Script, so an exception would otherwise
        // pass into the engine's frame loop. Nothing here removes the timer after a failure, so a
        // repeating function that keeps failing logs on each call.
        try {
          call(dt);
        } catch (...) {
          LogScriptFailure("a scheduled function");
        }
      },
      &node, timerKey(fn), interval, repeat, delay, !node.isRunning());
}

}  // namespace

// Several entries share a name and differ in their parameters, such as the two forms of
// "schedule". The binder counts each registration, and the constructor of Script stores the
// returned total.
size_t Script::RegisterValues() {
  script::ScriptBinder b(*m_chai);
  // The timer lambdas below capture this reference, which lasts as long as they do because they
  // are registered in that same interpreter. The binder is local to this call and must not be
  // captured.
  chai::Engine& e = *m_chai;

  b.type<Point>("Point");
  b.constructor<Point>("Point");
  b.constructor<Point, const Point&>("Point");
  b.constructor<Point, const Size&>("Point");
  b.constructor<Point, float, float>("Point");
  // The deduced return type is Point, not Point&, so the assignment yields a copy: changing that
  // result leaves p alone. The assignments of Size and Rect work the same way.
  b.fn("=", [](Point& p, const Point& o) {
    p = o;
    return p;
  });
  b.fn("=", [](Point& p, const Size& s) {
    p = s;
    return p;
  });
  b.fn("+", [](const Point& a, const Point& o) { return a + o; });
  // One parameter makes this the negation; the entry after it takes two and is the difference.
  b.fn("-", [](const Point& a) { return -a; });
  b.fn("-", [](const Point& a, const Point& o) { return a - o; });
  // The factor is registered on the right only, so these entries cover p * 2 but not 2 * p.
  b.fn("*", [](const Point& a, float k) { return a * k; });
  b.fn("/", [](const Point& a, float k) { return a / k; });
  b.fn("setPoint", &Point::setPoint);
  b.fn("equals", &Point::equals);
  b.fn("fuzzyEquals", &Point::fuzzyEquals);
  b.fn("getLength", &Point::getLength);
  b.fn("getLengthSq", &Point::getLengthSq);
  b.fn("getDistanceSq", &Point::getDistanceSq);
  b.fn("getDistance", &Point::getDistance);
  b.fn("ccp", [](float x, float y) { return Point(x, y); });

  b.type<Size>("Size");
  b.constructor<Size>("Size");
  b.constructor<Size, float, float>("Size");
  b.constructor<Size, const Point&>("Size");
  b.constructor<Size, const Size&>("Size");
  // Together with the matching entry under Point, this lets a script assign either type to the
  // other.
  b.fn("=", [](Size& s, const Point& p) {
    s = p;
    return s;
  });
  b.fn("=", [](Size& s, const Size& o) {
    s = o;
    return s;
  });
  b.fn("+", [](const Size& s, const Size& o) { return s + o; });
  b.fn("-", [](const Size& s, const Size& o) { return s - o; });
  b.fn("*", [](const Size& s, float k) { return s * k; });
  b.fn("/", [](const Size& s, float k) { return s / k; });
  b.fn("setSize", &Size::setSize);
  b.fn("equals", &Size::equals);
  // One call registers both the read and the write of the field, and counts as one registration.
  b.member("width", &Size::width);
  b.member("height", &Size::height);

  b.type<Rect>("Rect");
  b.constructor<Rect>("Rect");
  b.constructor<Rect, float, float, float, float>("Rect");
  b.constructor<Rect, const Rect&>("Rect");
  b.fn("=", [](Rect& r, const Rect& o) {
    r = o;
    return r;
  });
  b.fn("setRect", &Rect::setRect);
  b.fn("equals", &Rect::equals);
  b.fn("containsPoint", &Rect::containsPoint);
  b.fn("intersectsRect", &Rect::intersectsRect);
  b.member("origin", &Rect::origin);
  b.member("size", &Rect::size);

  // No constructor is registered for the two colour types in this group, so scripts make them with
  // ccc3 and ccc4.
  b.type<Color3B>("Color3B");
  b.member("r", &Color3B::r);
  b.member("g", &Color3B::g);
  b.member("b", &Color3B::b);
  b.fn("ccc3", [](uint8_t r, uint8_t g, uint8_t bl) { return Color3B(r, g, bl); });

  b.type<Color4B>("Color4B");
  b.member("r", &Color4B::r);
  b.member("g", &Color4B::g);
  b.member("b", &Color4B::b);
  b.member("a", &Color4B::a);
  b.fn("ccc4", [](uint8_t r, uint8_t g, uint8_t bl, uint8_t a) { return Color4B(r, g, bl, a); });

  b.type<Node>("Node");
  b.fn("setZOrder", &Node::setZOrder);
  b.fn("getZOrder", &Node::getZOrder);
  b.fn("setScaleX", &Node::setScaleX);
  b.fn("getScaleX", &Node::getScaleX);
  b.fn("setScaleY", &Node::setScaleY);
  b.fn("getScaleY", &Node::getScaleY);
  b.fn("setScale", &Node::setScale);
  b.fn("getScale", &Node::getScale);
  // The address of an overloaded member is ambiguous to the template parameter of fn, so each form
  // of setPosition is wrapped in a lambda.
  b.fn("setPosition", [](Node& n, const Point& p) { n.setPosition(p); });
  b.fn("setPosition", [](Node& n, float x, float y) { n.setPosition(x, y); });
  // The lambda returns the position by value, so changing the result in a script does not move the
  // node; setPosition does.
  b.fn("getPosition", [](const Node& n) { return n.getPosition(); });
  b.fn("setPositionX", &Node::setPositionX);
  b.fn("getPositionX", &Node::getPositionX);
  b.fn("setPositionY", &Node::setPositionY);
  b.fn("getPositionY", &Node::getPositionY);
  b.fn("setSkewX", &Node::setSkewX);
  b.fn("getSkewX", &Node::getSkewX);
  b.fn("setSkewY", &Node::setSkewY);
  b.fn("getSkewY", &Node::getSkewY);
  b.fn("setAnchorPoint", &Node::setAnchorPoint);
  b.fn("getAnchorPoint", &Node::getAnchorPoint);
  b.fn("getAnchorPointInPoints", &Node::getAnchorPointInPoints);
  b.fn("setContentSize", &Node::setContentSize);
  b.fn("getContentSize", &Node::getContentSize);
  b.fn("setVisible", &Node::setVisible);
  b.fn("isVisible", &Node::isVisible);
  b.fn("isEffectivelyVisible", &Node::isEffectivelyVisible);
  b.fn("setRotation", &Node::setRotation);
  b.fn("getRotation", &Node::getRotation);
  b.fn("setRotationX", &Node::setRotationX);
  b.fn("getRotationX", &Node::getRotationX);
  b.fn("setRotationY", &Node::setRotationY);
  b.fn("getRotationY", &Node::getRotationY);
  b.fn("setOrderOfArrival", &Node::setOrderOfArrival);
  b.fn("getOrderOfArrival", &Node::getOrderOfArrival);
  b.fn("ignoreAnchorPointForPosition", &Node::ignoreAnchorPointForPosition);
  b.fn("isIgnoreAnchorPointForPosition", &Node::isIgnoreAnchorPointForPosition);
  // A pointer to a member carries no default arguments and cannot stand for several overloads, so
  // each argument count a script may use has its own entry. The removeChild and removeChildByTag
  // pairs follow the same rule.
  b.fn("addChild", [](Node& n, Node* child) { n.addChild(child); });
  b.fn("addChild", [](Node& n, Node* child, int z) { n.addChild(child, z); });
  b.fn("addChild", [](Node& n, Node* child, int z, int tag) { n.addChild(child, z, tag); });
  b.fn("getChildByTag", &Node::getChildByTag);
  // toScript turns a vector result into a new script vector whose items each retain their node. A
  // script that keeps the list keeps those nodes alive even after they leave the tree.
  b.fn("getChildren", &Node::getChildren);
  b.fn("getChildrenCount", &Node::getChildrenCount);
  b.fn("getParent", &Node::getParent);
  b.fn("removeFromParent", &Node::removeFromParent);
  b.fn("removeFromParentAndCleanup", &Node::removeFromParentAndCleanup);
  b.fn("removeChild", [](Node& n, Node* child) { n.removeChild(child); });
  b.fn("removeChild", [](Node& n, Node* child, bool cleanup) { n.removeChild(child, cleanup); });
  b.fn("removeChildByTag", [](Node& n, int tag) { n.removeChildByTag(tag); });
  b.fn("removeChildByTag", [](Node& n, int tag, bool cleanup) { n.removeChildByTag(tag, cleanup); });
  b.fn("removeAllChildren", &Node::removeAllChildren);
  b.fn("removeAllChildrenWithCleanup", &Node::removeAllChildrenWithCleanup);
  b.fn("reorderChild", &Node::reorderChild);
  b.fn("sortAllChildren", &Node::sortAllChildren);
  b.fn("setTag", [](Node& n, int tag) { n.setTag(tag); });
  b.fn("getTag", &Node::getTag);
  b.fn("isRunning", &Node::isRunning);
  b.fn("boundingBox", &Node::boundingBox);
  b.fn("boundingBoxInWorld", &Node::boundingBoxInWorld);
  b.fn("runAction", &Node::runAction);
  b.fn("stopAction", &Node::stopAction);
  b.fn("stopActionByTag", &Node::stopActionByTag);
  b.fn("stopAllActions", &Node::stopAllActions);
  b.fn("getActionByTag", &Node::getActionByTag);
  b.fn("numberOfRunningActions", &Node::numberOfRunningActions);
  b.fn("scheduleUpdate", &Node::scheduleUpdate);
  b.fn("scheduleUpdateWithPriority", &Node::scheduleUpdateWithPriority);
  // Timers run a script function of the frame delta; the engine's own
  // forms take member selectors, which scripts cannot name.
  b.fn("schedule", [&e](Node& n, const chai::Value& fn) { scheduleScript(e, n, fn, 0, kRepeatForever, 0); });
  b.fn("schedule",
       [&e](Node& n, const chai::Value& fn, float interval) { scheduleScript(e, n, fn, interval, kRepeatForever, 0); });
  // The wait is passed as the delay, with interval and repeat both 0, whereas the repeating form
  // passes its time as the interval and has no delay.
  b.fn("scheduleOnce", [&e](Node& n, const chai::Value& fn, float delay) { scheduleScript(e, n, fn, 0, 0, delay); });
  b.fn("unschedule", [](Node& n, const chai::Value& fn) {
    // The type is tested because timerKey reads the value as a function; anything else is ignored.
    // The script has to keep the function it scheduled, since a new lambda with the same body has
    // another key and matches no timer.
    if (fn.type() == chai::Type::Function) n.getScheduler()->unschedule(timerKey(fn), &n);
  });
  b.fn("unscheduleAllSelectors", &Node::unscheduleAllSelectors);
  b.fn("resumeSchedulerAndActions", &Node::resumeSchedulerAndActions);
  b.fn("pauseSchedulerAndActions", &Node::pauseSchedulerAndActions);
  b.fn("convertToNodeSpace", &Node::convertToNodeSpace);
  b.fn("convertToWorldSpace", &Node::convertToWorldSpace);
  b.fn("registerScriptHandler", &Node::registerScriptHandler);
  b.fn("unregisterScriptHandler", &Node::unregisterScriptHandler);
  // The dot is part of the registered name, and the function takes no node. Its result is boxed
  // with a reference, so the script's value keeps the new node alive before it has a parent.
  b.fn("Node.create", [] { return Node::create(); });
  return b.count();
}

// The handle functions capture this, which stays valid because a Script can be neither copied nor
// moved and owns the interpreter they are registered in.
size_t Script::RegisterClosing() {
  script::ScriptBinder b(*m_chai);
  b.fn("sharedDirector", [] { return Director::sharedDirector(); });
  // The leading :: names the global function although the engine namespace is opened above.
  b.fn("Layout",
       [](Node* node, int anchor, Node* reference, int referenceAnchor, const Point& offset, bool referenceIsParent) {
         ::Layout(node, anchor, reference, referenceAnchor, offset, referenceIsParent);
       });
  b.fn("logMessage", [](const std::string& text) { ScLog(text); });
  // The script receives the new id. A value that is not a function raises in scriptHandler before
  // the counter moves, unlike registration from text, which answers 0. The stored handler holds
  // the function, so it outlives a PopState that removes the function's name.
  b.fn("NodeHandle",
       [this](const chai::Value& fn) { return AddNodeEventHandle(script::scriptHandler<Node*, int>(*m_chai, fn)); });
  // Only the value's type is checked here. The function is first called when a touch is delivered,
  // with layer, event, x and y in that order, so a wrong parameter list shows up only then.
  b.fn("TouchHandle", [this](const chai::Value& fn) {
    return AddTouchEventHandle(script::scriptHandler<Node*, int, float, float>(*m_chai, fn));
  });
  b.fn("MenuHandle",
       [this](const chai::Value& fn) { return AddMenuItemEventHandle(script::scriptHandler<Node*>(*m_chai, fn)); });
  // The cast fixes the result as an int, whatever integer type random48 returns.
  b.fn("rand", [] { return static_cast<int>(random48()); });
  return b.count();
}
