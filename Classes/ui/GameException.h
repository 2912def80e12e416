// The UI toolkit's exception: one message text. Raised by the layout-file
// builder, the layout values and anchors, the data sources and the expression
// evaluator; the builder catches it and stops where it was raised, screens
// see it only from name lookups. A plain value, any thread.
#pragma once

#include <string>
#include <utility>

class GameException {
public:
    explicit GameException(std::string message) : m_message(std::move(message)) {}
    virtual ~GameException() = default;

    virtual const char* what() const { return m_message.c_str(); }

private:
    std::string m_message;
};
