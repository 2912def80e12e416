// Pages and screens that can reload their content. An interface only: whoever
// implements it owns its lifetime.
#pragma once

class IRefreshable {
public:
  virtual void refresh() = 0;
};
