#include "MissingPictures.h"

#include <algorithm>
#include <cstdio>

#include "base/Log.h"

namespace {
// The texture cache's line for a picture it cannot read.
const std::string kUnreadable = "texture: cannot read image \"";
}  // namespace

MissingPictures::MissingPictures(Sink sink) : m_sink(std::move(sink)) {
    engine::setLogHook([this](const std::string& line) { note(line); });
}

MissingPictures::~MissingPictures() { engine::setLogHook(nullptr); }

std::vector<std::string> MissingPictures::names() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_names;
}

std::string MissingPictures::pictureOf(const std::string& line) {
    if (line.compare(0, kUnreadable.size(), kUnreadable) != 0) return "";
    const std::size_t end = line.find('"', kUnreadable.size());
    if (end == std::string::npos) return "";
    return line.substr(kUnreadable.size(), end - kUnreadable.size());
}

void MissingPictures::note(const std::string& line) {
    if (m_sink) m_sink(line);
    else std::fprintf(stderr, "%s\n", line.c_str());
    const std::string name = pictureOf(line);
    if (name.empty() || name[0] == '/') return;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (std::find(m_names.begin(), m_names.end(), name) == m_names.end()) m_names.push_back(name);
}
