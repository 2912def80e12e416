// A frame scrambler that a Connection holds for its lifetime. Both operations
// rewrite the queue in place; the Connection calls Encrypty on the way out and
// Decrypty on the way in, on the network manager's thread.
#pragma once

#include "MessageQueue.h"

class IEncrypter {
public:
  virtual ~IEncrypter() = default;

  virtual void Encrypty(MessageQueue& message) = 0;
  virtual void Decrypty(MessageQueue& message) = 0;
};
