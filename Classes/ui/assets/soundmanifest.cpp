// Build-time tool: writes an empty stand-in for every sound of the sound
// manifest into the build's resource tree, so that no binary sound is kept
// in the repository. The engine's audio stand-in plays nothing; it only asks
// whether the file is there, so an empty file is all a sound needs.
//
//   soundmanifest <manifest> <output directory> <stamp file>
//
// Manifest: one sound a line, its path as the game names it; blank lines and
// lines starting with '#' are skipped. A path is relative (no leading '/',
// no "..") and ends in ".ogg", ".mp3" or ".wav". Any bad line fails the run
// with "<manifest>:<line>: <reason>", before anything is written. A file
// that is already there and empty is left alone, so its time stamp does not
// trigger further rebuilds. The stamp file is touched last.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool EndsWith(const std::string& s, const char* tail) {
    const std::string t(tail);
    return s.size() > t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

std::string ValidPath(const std::string& path) {
    if (path[0] == '/' || path[0] == '\\') return "the path must be relative";
    if (!EndsWith(path, ".ogg") && !EndsWith(path, ".mp3") && !EndsWith(path, ".wav"))
        return "the path must end in .ogg, .mp3 or .wav";
    for (const auto& part : std::filesystem::path(path))
        if (part == "..") return "the path must not contain ..";
    return "";
}

bool ReadManifest(const std::string& file, std::vector<std::string>* sounds) {
    std::ifstream in(file);
    if (!in) {
        std::cerr << file << ": cannot be read\n";
        return false;
    }
    std::string line;
    bool ok = true;
    for (int number = 1; std::getline(in, line); ++number) {
        std::istringstream fields(line);
        std::string path, extra;
        if (!(fields >> path) || path[0] == '#') continue;
        std::string reason = (fields >> extra) ? "expected one path" : ValidPath(path);
        if (!reason.empty()) {
            std::cerr << file << ":" << number << ": " << reason << "\n";
            ok = false;
            continue;
        }
        sounds->push_back(path);
    }
    return ok;
}

bool WriteEmpty(const std::filesystem::path& file) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec) && std::filesystem::file_size(file, ec) == 0 && !ec) return true;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: soundmanifest <manifest> <output directory> <stamp file>\n";
        return 2;
    }
    std::vector<std::string> sounds;
    if (!ReadManifest(argv[1], &sounds)) return 1;
    const std::filesystem::path root(argv[2]);
    for (const std::string& sound : sounds) {
        if (!WriteEmpty(root / sound)) {
            std::cerr << (root / sound).string() << ": cannot be written\n";
            return 1;
        }
    }
    std::ofstream stamp(argv[3], std::ios::trunc);
    stamp << sounds.size() << " sounds\n";
    return stamp ? 0 : 1;
}
