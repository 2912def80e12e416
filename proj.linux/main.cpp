// Desktop host of the game library. For now it does what the network core
// can: it binds a loopback server-side socket, connects the client's
// "Login&Game" connection to it with frame scrambling, waits for a
// heartbeat, sends one call and prints its echoed reply. Exits 0 when both
// happened, 1 when they did not within a few seconds.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include <zmq.hpp>

#include "Common.pb.h"
#include "Connection.h"
#include "NetworkManager.h"

namespace {

std::string Bytes(const zmq::message_t& frame) {
    return std::string(static_cast<const char*>(frame.data()), frame.size());
}

bool ParseHeader(const MessageQueue& message, ServiceDesc& header) {
    return message.size() >= 2 &&
           header.ParseFromArray(message.front().data(), static_cast<int>(message.front().size()));
}

// Pumps Run until done() or the time limit; false on time-out.
template <typename Done>
bool PumpUntil(NetworkManager& net, Done done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        net.Run();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace

int main() {
    NetworkManager& net = NetworkManager::Instance();
    net.HeartbeatInterval = 200;  // so a heartbeat goes out within this short run

    bool heartbeatSeen = false;
    bool replySeen = false;
    Connection* client = nullptr;

    net.OnPeerConnected([&](const std::string& name, Connection* connection) {
        if (name == "Loopback") {
            std::printf("server: new peer\n");
            connection->OnRecieved([&heartbeatSeen, connection](MessageQueue& message) {
                ServiceDesc header;
                if (!ParseHeader(message, header)) {
                    std::printf("server: dropped a message without a valid header\n");
                    return;
                }
                if (header.servicename() == "HeartBeat") {
                    std::printf("server: heartbeat received (%zu header bytes, empty body)\n",
                                message.front().size());
                    heartbeatSeen = true;
                    return;
                }
                const std::string body = Bytes(message.back());
                std::printf("server: call %s %u, packet %u, body \"%s\"\n",
                            header.servicename().c_str(), header.id(), header.packetid(),
                            body.c_str());
                // Answer with the request's header unchanged, then the reply.
                const std::string reply = "echo: " + body;
                MessageQueue answer;
                answer.push_back(std::move(message.front()));
                answer.emplace_back(reply.data(), reply.size());
                connection->Send(answer);
            });
            return;
        }
        std::printf("client: \"%s\" connected\n", name.c_str());
        client = connection;
        connection->OnRecieved([&replySeen](MessageQueue& message) {
            ServiceDesc header;
            if (!ParseHeader(message, header)) {
                return;
            }
            std::printf("client: reply to %s %u, packet %u, body \"%s\"\n",
                        header.servicename().c_str(), header.id(), header.packetid(),
                        Bytes(message.back()).c_str());
            replySeen = true;
        });
    });

    net.Bind("Loopback", "tcp://127.0.0.1:*", ZMQ_ROUTER, true, "Simple");
    const std::string endpoint = net.GetSocket("Loopback")->GetLastEndpoint();
    std::printf("server: listening on %s, scrambling with key 0x%02X\n", endpoint.c_str(),
                net.ScrambleKey);
    net.Connect("Login&Game", endpoint, ZMQ_DEALER, false, "Simple");

    if (!PumpUntil(net, [&] { return heartbeatSeen; }, std::chrono::seconds(3))) {
        std::printf("no heartbeat reached the server\n");
        return 1;
    }

    ServiceDesc header;
    header.set_servicename("Directory");
    header.set_id(4001);
    header.set_packetid(net.GetNextPacketId());
    const std::string headerBytes = header.SerializeAsString();
    const std::string body = "hello from the client";
    MessageQueue call;
    call.emplace_back(headerBytes.data(), headerBytes.size());
    call.emplace_back(body.data(), body.size());
    std::printf("client: sending Directory 4001, packet %u\n", header.packetid());
    client->Send(call);

    if (!PumpUntil(net, [&] { return replySeen; }, std::chrono::seconds(3))) {
        std::printf("no reply reached the client\n");
        return 1;
    }
    net.Disconnect("Login&Game");
    net.Disconnect("Loopback");
    std::printf("done: heartbeat and call exchanged\n");
    return 0;
}
