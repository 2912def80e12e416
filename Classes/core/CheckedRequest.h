// The one error check of a screen's remote call: checkedRequest sends a call
// whose reply handler first looks at the reply's error code, shows an error
// the standard way (showReplyError) and runs the success branch only for a
// reply without error, and, when it is given the screen, only while that
// screen is still in the running scene (it keeps a weak handle, never a
// reference, so a screen closed before the reply comes is not kept alive).
//
// Game thread only: the handlers run inside NetworkManager::Run. The handler
// lives as long as the requester keeps it (until the reply or the time-out).
#pragma once

#include <type_traits>
#include <utility>

#include "DataContract1.pb.h"
#include "node/NodeHandle.h"

// The error code of a reply: the reply itself for a call that answers with
// an ErrorCodes value, else its error field.
inline int replyError(DataContract::ErrorCodes code) { return code; }
template <class Reply, class = std::enable_if_t<!std::is_enum<Reply>::value>>
int replyError(const Reply& reply) {
  return reply.error();
}

// Shows a server error code to the player: Global's showErrorHint, or, while
// none is installed, the hint of errorString(code, true) (which may open the
// lack-of-resource screen the code names), as Global::Init installs it.
void showReplyError(int code);

// A reply handler (it converts to the requester's std::function of any reply
// type): an error is shown, a success runs onSuccess(screen, reply) while
// `screen` is in the running scene.
template <class Screen, class OnSuccess>
auto checkedReply(Screen* screen, OnSuccess onSuccess) {
  return [handle = engine::NodeHandle<Screen>(screen), onSuccess = std::move(onSuccess)](const auto& reply) {
    if (const int code = replyError(reply)) {
      showReplyError(code);
      return;
    }
    if (Screen* self = handle.get()) onSuccess(self, reply);
  };
}

// The same for a reply whose success branch needs no screen:
// onSuccess(reply) runs for every reply without error.
template <class OnSuccess>
auto checkedReply(OnSuccess onSuccess) {
  return [onSuccess = std::move(onSuccess)](const auto& reply) {
    if (const int code = replyError(reply)) {
      showReplyError(code);
      return;
    }
    onSuccess(reply);
  };
}

// Sends a call: `send(handler)` issues it with `handler` as its reply
// handler (and whatever time-out handler the call wants), e.g.
//   checkedRequest(this, [&](auto reply) { proxy->PlayerRename(name, reply, {}); },
//                  [](MergeNameLayer* self, const DataContract::ErrorCodes&) { self->renamed(); });
template <class Screen, class Send, class OnSuccess>
void checkedRequest(Screen* screen, Send&& send, OnSuccess onSuccess) {
  std::forward<Send>(send)(checkedReply(screen, std::move(onSuccess)));
}

template <class Send, class OnSuccess>
void checkedRequest(Send&& send, OnSuccess onSuccess) {
  std::forward<Send>(send)(checkedReply(std::move(onSuccess)));
}
