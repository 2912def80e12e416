// One message in transit: its ZeroMQ frames in order, header first and body
// last (a server-side socket sees the routing frames in front). Frames are
// moved in and out, never copied. Used on the thread that runs the network
// manager.
#pragma once

#include <deque>

#include <zmq.hpp>

using MessageQueue = std::deque<zmq::message_t>;
