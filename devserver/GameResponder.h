// The loopback server's Game service as one responder built from the
// service's schema (GameQuonService.proto compiled for the server only: the
// method numbers and kinds, the argument and reply records). Every call is
// answered with a well-formed default of its reply record: every required
// field, at every depth, at its default (Error ERR_OK, zeros, empty texts),
// and the value of a return wrapper written even when it is 0, as the
// provider skeleton writes it. One-way calls are taken and dropped. A
// fixture answer (Answer, OnOneWay) takes the place of one method's default;
// every other method keeps it. Pushes are sent by method name (Push) or by
// the provider skeleton's sender names.
//
// One base of a server proxy class that also derives from ProxyBase (put
// ProxyBase first, as with the provider skeletons); the proxy's constructor
// calls Init from its body, which files the "Game" dispatcher. Answers filed
// before Init (from a derived constructor) take effect at Init, later ones at
// once. Everything runs on the thread that calls the server manager's Run.
#pragma once

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "DataContract1.pb.h"
#include "DataContract2.pb.h"

class ProxyBase;

// Sets every required field of the message that is not set yet to its
// default, and does the same inside every set or required record field and
// every entry of a repeated record field.
void FillRequiredDefaults(google::protobuf::Message& message);

// A new message of the record type with its required fields filled.
std::unique_ptr<google::protobuf::Message> DefaultMessage(const google::protobuf::Descriptor& type);

// One method of the Game service's schema.
struct GameMethod {
  enum Kind { kCall, kOneWay, kPush };
  std::string name;
  std::uint32_t id = 0;
  Kind kind = kCall;
  const google::protobuf::Descriptor* arg = nullptr;    // the argument wrapper
  const google::protobuf::Descriptor* reply = nullptr;  // calls only; else null
};

// The Game service's methods in the schema's order (calls, one-way calls and
// pushes alike), read from the compiled schema once.
const std::vector<GameMethod>& GameMethods();
// The method of that name; null when the schema has none.
const GameMethod* FindGameMethod(const std::string& name);
// A call's default reply: the reply record with its required fields filled
// and a return wrapper's value set to its default.
std::unique_ptr<google::protobuf::Message> DefaultReply(const GameMethod& method);

namespace game_responder_detail {

// What a fixture function takes (void or one record) and returns.
template <class F>
struct CallTraits : CallTraits<decltype(&F::operator())> {};
template <class C, class R>
struct CallTraits<R (C::*)() const> {
  using Arg = void;
  using Ret = R;
};
template <class C, class R>
struct CallTraits<R (C::*)()> : CallTraits<R (C::*)() const> {};
template <class C, class R, class A>
struct CallTraits<R (C::*)(A) const> {
  using Arg = std::decay_t<A>;
  using Ret = R;
};
template <class C, class R, class A>
struct CallTraits<R (C::*)(A)> : CallTraits<R (C::*)(A) const> {};

template <class T>
constexpr bool kIsRecord = std::is_base_of<google::protobuf::Message, T>::value;

template <class T>
const google::protobuf::Descriptor* RecordType() {
  if constexpr (kIsRecord<T>) {
    return T::descriptor();
  } else {
    return nullptr;
  }
}

// Writes a plain value into the one field of a wrapper record; the field's
// type was checked when the function was filed.
void StoreValue(google::protobuf::Message& wrapper, std::int64_t value);
void StoreValue(google::protobuf::Message& wrapper, std::uint64_t value);
void StoreValue(google::protobuf::Message& wrapper, double value);
void StoreValue(google::protobuf::Message& wrapper, bool value);
void StoreValue(google::protobuf::Message& wrapper, const std::string& value);
void StoreRecord(google::protobuf::Message& wrapper, const google::protobuf::Message& value);

// What kind of plain value a C++ type is, to check it against the field.
enum class Plain { kNone, kSigned, kUnsigned, kReal, kBool, kText, kEnum, kRecord };
template <class T>
constexpr Plain PlainOf() {
  if constexpr (kIsRecord<T>)
    return Plain::kRecord;
  else if constexpr (std::is_same<T, bool>::value)
    return Plain::kBool;
  else if constexpr (std::is_enum<T>::value)
    return Plain::kEnum;
  else if constexpr (std::is_integral<T>::value && std::is_signed<T>::value)
    return Plain::kSigned;
  else if constexpr (std::is_integral<T>::value)
    return Plain::kUnsigned;
  else if constexpr (std::is_floating_point<T>::value)
    return Plain::kReal;
  else if constexpr (std::is_convertible<T, std::string>::value)
    return Plain::kText;
  else
    return Plain::kNone;
}

template <class T>
void Store(google::protobuf::Message& wrapper, const T& value) {
  if constexpr (kIsRecord<T>)
    StoreRecord(wrapper, value);
  else if constexpr (std::is_same<T, bool>::value)
    StoreValue(wrapper, value);
  else if constexpr (std::is_enum<T>::value)
    StoreValue(wrapper, static_cast<std::int64_t>(value));
  else if constexpr (std::is_integral<T>::value && std::is_signed<T>::value)
    StoreValue(wrapper, static_cast<std::int64_t>(value));
  else if constexpr (std::is_integral<T>::value)
    StoreValue(wrapper, static_cast<std::uint64_t>(value));
  else if constexpr (std::is_floating_point<T>::value)
    StoreValue(wrapper, static_cast<double>(value));
  else
    StoreValue(wrapper, std::string(value));
}

}  // namespace game_responder_detail

class GameResponder {
public:
  // The whole reply is the default record until a function changes it.
  using Function = std::function<void(const google::protobuf::Message& arg, google::protobuf::Message& reply)>;

  GameResponder();
  virtual ~GameResponder();
  GameResponder(const GameResponder&) = delete;
  GameResponder& operator=(const GameResponder&) = delete;

  // Makes the "Game" dispatcher of this object's ProxyBase (replacing one
  // of that name) and files an invoker for every call and one-way method.
  // Throws std::logic_error when the object is not part of a proxy.
  void Init();

  // The fixture answer of a call: fn takes nothing or the call's argument
  // wrapper, and returns the reply record, or a plain value when the reply
  // is a return wrapper (an ErrorCodes, a number, a text). A later answer
  // of the same method replaces it. Throws std::logic_error when the
  // schema has no such call or the types are not the call's.
  template <class F>
  void Answer(const std::string& method, F fn) {
    using Traits = game_responder_detail::CallTraits<F>;
    using Arg = typename Traits::Arg;
    using Ret = std::decay_t<typename Traits::Ret>;
    Check(method, GameMethod::kCall, game_responder_detail::RecordType<Arg>(), game_responder_detail::PlainOf<Ret>(),
          game_responder_detail::RecordType<Ret>());
    File(method, [fn](const google::protobuf::Message& arg, google::protobuf::Message& reply) mutable {
      if constexpr (std::is_void<Arg>::value) {
        (void)arg;
        game_responder_detail::Store(reply, fn());
      } else {
        game_responder_detail::Store(reply, fn(static_cast<const Arg&>(arg)));
      }
    });
  }

  // The fixture handling of a one-way call: fn takes nothing or the
  // argument wrapper. Throws as Answer does.
  template <class F>
  void OnOneWay(const std::string& method, F fn) {
    using Arg = typename game_responder_detail::CallTraits<F>::Arg;
    Check(method, GameMethod::kOneWay, game_responder_detail::RecordType<Arg>(), game_responder_detail::Plain::kNone,
          nullptr);
    File(method, [fn](const google::protobuf::Message& arg, google::protobuf::Message&) mutable {
      if constexpr (std::is_void<Arg>::value) {
        (void)arg;
        fn();
      } else {
        fn(static_cast<const Arg&>(arg));
      }
    });
  }

  // The untyped form: fn changes the default reply in place (a one-way
  // call's reply is an empty record). Throws when the schema has no such
  // call or one-way method.
  void AnswerWith(const std::string& method, Function fn);

  // Sends the push: value is its argument wrapper, or the wrapper's one
  // field (a record or a plain value). Nothing is sent when the record
  // lacks a required field (logged by the stub layer). Throws
  // std::logic_error when the schema has no such push or the type is not
  // its argument's, or when Init has not run.
  template <class T>
  void Push(const std::string& method, const T& value) {
    using V = std::decay_t<T>;
    const GameMethod& m =
        CheckPush(method, game_responder_detail::PlainOf<V>(), game_responder_detail::RecordType<V>());
    std::unique_ptr<google::protobuf::Message> wrapper = DefaultMessage(*m.arg);
    if constexpr (game_responder_detail::kIsRecord<V>) {
      if (value.GetDescriptor() == m.arg) {
        wrapper->CopyFrom(value);
        SendPush(m, *wrapper);
        return;
      }
    }
    game_responder_detail::Store(*wrapper, value);
    SendPush(m, *wrapper);
  }

  // The push with its whole argument wrapper, built by reflection (a
  // scenario's fields). Throws std::logic_error when the schema has no
  // such push or the record is not its argument wrapper, or when Init has
  // not run.
  void PushWrapper(const std::string& method, const google::protobuf::Message& wrapper);

  // The eleven pushes by their names and argument types, as the provider
  // skeleton has them.
  void FightResult(const DataContract::BattleMsg& msg) { Push("FightResult", msg); }
  void SendOrderSerial(const std::string& serial) { Push("SendOrderSerial", serial); }
  void OrderCompleted(const std::string& msg) { Push("OrderCompleted", msg); }
  void NotifyKickOff(const uint32_t& err) { Push("NotifyKickOff", err); }
  void UpdateValue(const uint32_t& tag) { Push("UpdateValue", tag); }
  void AchievmentProgress(const DataContract::AchTraceItem& achMsg) { Push("AchievmentProgress", achMsg); }
  void IosOrderComplete(const std::string& info) { Push("IosOrderComplete", info); }
  void SendAlipayOrderNo(const std::string& orderno) { Push("SendAlipayOrderNo", orderno); }
  void AlipayCompete(const std::string& msg) { Push("AlipayCompete", msg); }
  void LBSSendNearPlayers(const DataContract::GeoNearPlayerList& players) { Push("LBSSendNearPlayers", players); }
  void SendJanekoOrderSerialInfo(const DataContract::OrderSerialInfo& serialInfo) {
    Push("SendJanekoOrderSerialInfo", serialInfo);
  }

private:
  void Check(const std::string& method, GameMethod::Kind kind, const google::protobuf::Descriptor* arg,
             game_responder_detail::Plain ret, const google::protobuf::Descriptor* retRecord) const;
  const GameMethod& CheckPush(const std::string& method, game_responder_detail::Plain value,
                              const google::protobuf::Descriptor* record) const;
  void File(const std::string& method, Function fn);
  void Install(const GameMethod& method);
  void SendPush(const GameMethod& method, const google::protobuf::Message& wrapper);
  ProxyBase& Proxy();

  // Fixture functions by method name; kept so Init can file them.
  std::map<std::string, Function> m_functions;
  bool m_initialised = false;
};
