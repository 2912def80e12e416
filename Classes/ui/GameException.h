// The UI toolkit's exception: one message text. Raised by the layout-file
// builder, the layout values and anchors, the data sources and the expression
// evaluator; the builder catches it and stops where it was raised, screens
// see it only from name lookups. It is a std::exception, so a caller that
// guards a screen against any standard failure guards it against this one
// too. A plain value, any thread.
#pragma once

#include <exception>
#include <string>
#include <utility>

class GameException : public std::exception {
public:
  explicit GameException(std::string message) : m_message(std::move(message)) {}

  const char* what() const noexcept override { return m_message.c_str(); }

private:
  std::string m_message;
};
