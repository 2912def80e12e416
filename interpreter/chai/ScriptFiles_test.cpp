// Runs every tests/*.chai file as its own test case. The scripts share the
// assert helpers of tests/helpers/ (found through the use path), a small
// host value type, Vec, and the helpers' text search, contains(text, part),
// registered here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "chai/Engine.h"

namespace {

struct Vec {
  float x = 0, y = 0;
  Vec() = default;
  Vec(float x_, float y_) : x(x_), y(y_) {}
  Vec operator+(const Vec& o) const { return {x + o.x, y + o.y}; }
  Vec operator-(const Vec& o) const { return {x - o.x, y - o.y}; }
  Vec operator-() const { return {-x, -y}; }
  Vec operator*(float k) const { return {x * k, y * k}; }
  Vec operator/(float k) const { return {x / k, y / k}; }
  float length() const { return std::sqrt(x * x + y * y); }
};

// The casts pick one member out of an overload set: "=" has copy and move forms, and "-" has a
// binary and a unary form, registered under the same name.
void register_vec(chai::Engine& e) {
  e.add_type<Vec>("Vec");
  e.add_constructor<Vec>("Vec");
  e.add_constructor<Vec, float, float>("Vec");
  e.add_member("x", &Vec::x);
  e.add_member("y", &Vec::y);
  e.add("=", static_cast<Vec& (Vec::*)(const Vec&)>(&Vec::operator=));
  e.add("+", &Vec::operator+);
  e.add("-", static_cast<Vec (Vec::*)(const Vec&) const>(&Vec::operator-));
  e.add("-", static_cast<Vec (Vec::*)() const>(&Vec::operator-));
  e.add("*", &Vec::operator*);
  e.add("/", &Vec::operator/);
  e.add("length", &Vec::length);
  e.add("Vec.create", [](float x, float y) { return Vec(x, y); });
}

// Lists one directory level only, so scripts inside helpers/ do not become test cases. Directory
// iteration has no defined order; sorting keeps the case order the same on every machine.
std::vector<std::string> script_files() {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(CHAI_TEST_SCRIPTS))
    if (entry.path().extension() == ".chai") files.push_back(entry.path().filename().string());
  std::sort(files.begin(), files.end());
  return files;
}

class ScriptFile : public ::testing::TestWithParam<std::string> {};

// Each script gets an engine of its own, so globals it defines cannot leak into another script's
// case. A script passes when eval returns without throwing.
TEST_P(ScriptFile, Passes) {
  const std::string dir = CHAI_TEST_SCRIPTS;
  chai::Engine engine({}, {dir + "/helpers/"});
  register_vec(engine);
  engine.add("contains",
             [](const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; });
  std::ifstream in(dir + "/" + GetParam());
  ASSERT_TRUE(in) << GetParam();
  std::stringstream text;
  text << in.rdbuf();
  // Two handlers are needed because Thrown is not derived from std::exception: a script's own
  // throw would slip past the second one and lose its text.
  try {
    engine.eval(text.str(), GetParam());
  } catch (const chai::Thrown& t) {
    FAIL() << GetParam() << ": " << chai::to_display(t.value);
  } catch (const std::exception& err) {
    FAIL() << err.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Chai, ScriptFile, ::testing::ValuesIn(script_files()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           // Drops the 5 characters of ".chai", which script_files() guarantees
                           // are there.
                           std::string name = info.param.substr(0, info.param.size() - 5);
                           // GoogleTest accepts only letters, digits and underscores here, so
                           // "for-loop.chai" becomes "for_loop". Names must also be unique: a
                           // second file "for_loop.chai" would clash with it.
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
