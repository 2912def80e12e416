/*
 * Plays a scripted session against the game through a FlowDriver and reports whether it passed.
 * The text is split into Line records; the leading set-up lines fill a Setup, the driver is built
 * from its options, and a Runner then carries out the remaining lines one after another. Wrong
 * words and unmet checks are thrown as Failure, which runScenario turns into a message with the
 * scenario's name and the line's number. Steps act on the driver, its server and the client's
 * global objects, so what one step leaves there is what the next one sees. The first failed step
 * ends the run. A run whose steps all pass can still fail afterwards on files or data that were
 * missing.
 */
#include "FlowScenario.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <sstream>
#include <vector>

#include "ActivityScreens.h"
#include "AndroidInterface.h"
#include "CExchange.h"
#include "CGamePlay.h"
#include "FixtureAccount.h"
#include "FlowDriver.h"
#include "GameResponder.h"
#include "Global.h"
#include "Navigator.h"
#include "NetworkManager.h"
#include "ObjectRules.h"
#include "PetScreens.h"
#include "PrepareFightLayer.h"
#include "RecordPath.h"
#include "SceneState.h"
#include "ServiceSchema.h"
#include "base/UserDefault.h"
#include "director/Director.h"
#include "node/Scene.h"
#include "render/DrawLog.h"
#include "testing/TestDriver.h"

// The first line is a set-up line and "start" is the first step, so a scenario built on this text
// must put its own set-up lines before it; after it they would be refused. The closing line break
// lets further steps be appended directly.
const char* const kScenarioLoginSteps =
    "sdk login sorvi-7 session-42\n"
    "start\n"
    "until control close\n"
    "tap close\n"
    "until node #2 LoginOKLayer\n"
    "tap #2/10/1\n";

namespace {

// One line that has content. readLines drops blank lines, so words holds at least one entry and
// words[0] can be read without a check.
struct Line {
  int number = 0;
  std::vector<std::string> words;
  std::string text;  // the whole line, trimmed

  // The words from `from` on, joined by one blank.
  std::string rest(std::size_t from) const {
    // Runs of blanks inside the line are not kept, because the words were split at white space.
    // When from is past the last word the result is empty, which callers use for optional text.
    std::string out;
    for (std::size_t i = from; i < words.size(); ++i) out += (out.empty() ? "" : " ") + words[i];
    return out;
  }
};

// Thrown for a wrong line or an unmet check. It is not derived from std::exception, so a handler
// for that type does not catch it; the step loop in runScenario has one handler for each.
class Failure {
public:
  explicit Failure(std::string what) : m_what(std::move(what)) {}
  const std::string& what() const { return m_what; }

private:
  std::string m_what;
};

// Whether `hint` is dictionary text `format` as a screen shows it: %d stands
// for a whole number, %s for any text, %% for a percent sign; anything else
// must be the same.
bool shownAs(const std::string& format, std::size_t f, const std::string& hint, std::size_t h) {
  // f and h are the places reached in format and hint; each call matches one piece and leaves the
  // rest to a further call. Both texts must end together, so "Level %d" does not match "Level
  // 12!".
  if (f == format.size()) return h == hint.size();
  if (format[f] == '%' && f + 1 < format.size()) {
    const char kind = format[f + 1];
    if (kind == 'd') {
      std::size_t end = h;
      if (end < hint.size() && hint[end] == '-') ++end;
      // First digit after an optional minus sign. The loop below needs stop to be beyond it, so a
      // lone "-" is not taken for a number.
      const std::size_t digits = end;
      while (end < hint.size() && std::isdigit(static_cast<unsigned char>(hint[end]))) ++end;
      // A number then the rest; shorter numbers too, for "%d%d".
      for (std::size_t stop = end; stop > digits; --stop)
        if (shownAs(format, f + 2, hint, stop)) return true;
      // Reached when no length of the number lets the rest match. For "%d%d" and "123" the first
      // %d tries 123, which leaves nothing for the second, then 12, which leaves 3, and that
      // matches.
      return false;
    }
    if (kind == 's') {
      // The test lowers stop before the body runs, so the tried ends go from hint.size() down to h
      // itself. The last one lets %s stand for an empty text, and counting this way never takes
      // the unsigned value below zero inside the loop.
      for (std::size_t stop = hint.size() + 1; stop-- > h;)
        if (shownAs(format, f + 2, hint, stop)) return true;
      return false;
    }
    if (kind == '%') return h < hint.size() && hint[h] == '%' && shownAs(format, f + 2, hint, h + 1);
  }
  // Also reached for a "%" at the very end or before another letter; both are compared as plain
  // characters.
  return h < hint.size() && hint[h] == format[f] && shownAs(format, f + 1, hint, h + 1);
}

// A text of nothing but blanks comes back empty, which readLines and splitList rely on to drop it.
// The casts are needed because isspace is undefined for negative char values.
std::string trim(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

std::vector<Line> readLines(const std::string& text) {
  std::vector<Line> lines;
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    // Counted before blank and comment lines are skipped, so the number in a failure message is
    // the line's place in the scenario text.
    ++number;
    Line line;
    line.number = number;
    line.text = trim(raw);
    // Only a "#" at the start of the trimmed line makes a comment; the tag path in "tap #2/10/1"
    // is an ordinary word.
    if (line.text.empty() || line.text[0] == '#') continue;
    std::istringstream words(line.text);
    for (std::string w; words >> w;) line.words.push_back(w);
    lines.push_back(line);
  }
  return lines;
}

int toInt(const std::string& word) {
  char* end = nullptr;
  const long value = std::strtol(word.c_str(), &end, 10);
  // strtol stops at the first character it can't use, so "12x" leaves end at "x" and is refused.
  // The empty word needs its own test, since there end already points at the closing zero.
  // Negative numbers pass.
  if (word.empty() || *end != '\0') throw Failure("\"" + word + "\" is not a whole number");
  return static_cast<int>(value);
}

float toSeconds(const std::string& word) {
  char* end = nullptr;
  const float value = std::strtof(word.c_str(), &end);
  // Zero is accepted, a negative time is not. The test for an empty word is needed for the same
  // reason as in toInt.
  if (word.empty() || *end != '\0' || value < 0) throw Failure("\"" + word + "\" is not a number of seconds");
  return value;
}

// Differs from toSeconds in letting negative values through, which a location's coordinates need.
float toNumber(const std::string& word) {
  char* end = nullptr;
  const float value = std::strtof(word.c_str(), &end);
  if (word.empty() || *end != '\0') throw Failure("\"" + word + "\" is not a number");
  return value;
}

// Items split at commas, each trimmed; empty items dropped.
std::vector<std::string> splitList(const std::string& text, bool blanksToo) {
  std::vector<std::string> items;
  std::string item;
  // Ends the item being gathered. Because empty items are dropped, "a,,b" gives two items and a
  // comma followed by a blank does not add one.
  auto flush = [&] {
    std::string t = trim(item);
    if (!t.empty()) items.push_back(t);
    item.clear();
  };
  // With blanksToo "3 4, 5" gives 3, 4 and 5; without it the result is "3 4" and 5. The second
  // form is for entries that hold blanks themselves, such as a service and its method number.
  for (char c : text) {
    if (c == ',' || (blanksToo && std::isspace(static_cast<unsigned char>(c))))
      flush();
    else
      item += c;
  }
  // The last item has no comma after it, so it is stored here.
  flush();
  return items;
}

std::string joined(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& i : items) out += (out.empty() ? "" : ", ") + i;
  return out;
}

// Lets the numeric traces be compared with words from a line. The comparison is by text, so a
// state written as "07" does not equal 7.
std::vector<std::string> asText(const std::vector<int>& values) {
  std::vector<std::string> out;
  for (int v : values) out.push_back(std::to_string(v));
  return out;
}

// Other entries may lie between the wanted ones. For the trace 1, 2, 5, 3 the list 1, 3 holds,
// while 3, 1 does not, as no 1 follows the 3. A value wanted twice must occur twice, and an empty
// list holds at once.
bool inOrder(const std::vector<std::string>& trace, const std::vector<std::string>& wanted) {
  std::size_t at = 0;
  for (const std::string& t : trace)
    if (at < wanted.size() && t == wanted[at]) ++at;
  return at == wanted.size();
}

std::vector<int> tagPath(const std::string& word) {
  std::vector<int> tags;
  // The leading "#" is optional here; "#2/10/1" and "2/10/1" give the same tags.
  const std::string path = !word.empty() && word[0] == '#' ? word.substr(1) : word;
  if (!parseTagPath(path, tags)) throw Failure("\"" + word + "\" is not a tag path like #2/1");
  return tags;
}

// The count includes the verb, so need(line, 3) is what permits reading words[2].
void need(const Line& line, std::size_t words) {
  if (line.words.size() < words) throw Failure("\"" + line.text + "\" is missing a word");
}

// Set-up lines change the server's world or run once the engine is fresh.
struct Setup {
  FlowDriver::Options options;
  // Actions on the driver that must wait until it exists. They run in the order of their lines, so
  // when two lines set the same value the later one wins.
  std::vector<std::function<void(FlowDriver&)>> prepare;
  // Missing-data log lines the scenario expects (a text each holds).
  std::vector<std::string> expectedMissing;
};

// A method by its number or its name.
std::uint32_t methodNumber(const std::string& service, const std::string& word) {
  char* end = nullptr;
  const unsigned long number = std::strtoul(word.c_str(), &end, 10);
  // The word must begin with a digit because strtoul would also accept a sign, turning "-1" into a
  // huge number. The upper limit is checked before the value is narrowed to 32 bits.
  if (!word.empty() && std::isdigit(static_cast<unsigned char>(word[0])) && *end == '\0' && number <= UINT32_MAX)
    return static_cast<std::uint32_t>(number);
  // The lookup's 0 is taken as "no such name" and leads to the error below. A 0 written as a
  // number has already been returned above.
  if (const std::uint32_t id = MethodNumber(service, word)) return id;
  throw Failure("\"" + word + "\" is no method of " + service + " (a number or a name)");
}

// "2026-12-28 09:30" as seconds since 1970, UTC.
std::int64_t dateSeconds(const std::string& day, const std::string& time) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0;
  // Catches anything left over after the last number. "2026-12-28x" fills four values instead of
  // three and is refused.
  char tail = 0;
  if (std::sscanf(day.c_str(), "%4d-%2d-%2d%c", &y, &mo, &d, &tail) != 3 ||
      std::sscanf(time.c_str(), "%2d:%2d%c", &h, &mi, &tail) != 2 || y < 1970 || mo < 1 || mo > 12 || d < 1 || d > 31 ||
      h > 23 || mi > 59 || h < 0 || mi < 0)
    throw Failure("\"" + day + " " + time + "\" is not a date like 2026-12-28 09:30");
  std::tm tm{};
  // std::tm counts years from 1900 and months from 0, so December 2026 becomes 126 and 11.
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  // timegm reads the fields as UTC, so the host's time zone has no effect. It also rewrites tm to
  // a real date, which the next check uses: 2026-02-31 becomes 3 March, and 3 differs from the 31
  // that was asked for.
  const std::int64_t seconds = static_cast<std::int64_t>(timegm(&tm));
  if (tm.tm_mday != d) throw Failure("\"" + day + "\" is no day of the calendar");
  return seconds;
}

// The fixture file's text; a bare file name of the fixture folder.
std::string fixtureText(const std::string& name) {
  // A name with a slash or a leading dot could lead out of the fixture folder, so only plain names
  // in the folder itself are accepted.
  if (name.empty() || name.find('/') != std::string::npos || name[0] == '.')
    throw Failure("\"" + name + "\" is not a file name of the fixture folder");
  // Folder and name are joined with nothing between them, so GAME_FLOW_FIXTURE_DIR has to end with
  // a slash.
  std::ifstream in(std::string(GAME_FLOW_FIXTURE_DIR) + name, std::ios::binary);
  if (!in) throw Failure("no fixture file " + name);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The set-up of the account and the server's clock and answers:
//   world account <file> | world gold|level|vip <n> | world date <day> <time>
//   delay <service> <method> <seconds>
bool applyWorldSetup(const Line& line, Setup& setup) {
  // Returns false when the line is not one of the forms handled here, leaving it to applySetup. A
  // line that is one of them but has wrong words throws instead.
  const std::string& verb = line.words[0];
  if (verb == "delay") {
    need(line, 4);
    const std::string service = line.words[1];
    const std::uint32_t method = methodNumber(service, line.words[2]);
    const float seconds = toSeconds(line.words[3]);
    // The action runs after this function has returned, so it keeps its own copies of the values.
    // The same holds for the other actions put in prepare.
    setup.prepare.push_back(
        [service, method, seconds](FlowDriver& flow) { flow.server().DelayAnswer(service, method, seconds); });
    return true;
  }
  // A bare "world" also returns false; applySetup then reports the missing word.
  if (verb != "world" || line.words.size() < 2) return false;
  const std::string& key = line.words[1];
  if (key == "account") {
    need(line, 3);
    const std::string name = line.words[2];
    const std::string text = fixtureText(name);
    // Read once here, so a wrong file fails at its line.
    FixtureWorld check;
    // An empty text means the account could be loaded. The scratch world is thrown away; its one
    // purpose is to find a fault while the line's number is still known.
    const std::string fault = LoadAccount(check, text);
    if (!fault.empty()) throw Failure("fixture " + name + ":" + fault);
    // The file's text is captured, not its name, so the server's world gets exactly what was
    // checked above and the file is not read a second time.
    setup.prepare.push_back([text](FlowDriver& flow) { LoadAccount(flow.server().GetFixture(), text); });
    return true;
  }
  if (key == "gold" || key == "level" || key == "vip") {
    need(line, 3);
    const int n = toInt(line.words[2]);
    if (n < 0) throw Failure("the hero's " + key + " is not below 0");
    // Converted after the test for negative numbers, as -1 would otherwise turn into a very large
    // unsigned value.
    const auto value = static_cast<std::uint32_t>(n);
    setup.prepare.push_back([key, value](FlowDriver& flow) {
      FixtureWorld& world = flow.server().GetFixture();
      if (key == "gold")
        SetHeroGold(world, value);
      else if (key == "level")
        SetHeroLevel(world, value);
      else
        SetHeroVip(world, value);
    });
    return true;
  }
  if (key == "date") {
    need(line, 4);
    // Goes into the options rather than prepare, so the clock's value is already there when the
    // driver is constructed.
    setup.options.clockSeconds = dateSeconds(line.words[2], line.words[3]);
    return true;
  }
  return false;
}

bool applySetup(const Line& line, Setup& setup) {
  // True means the line was a set-up line and has been taken in; false marks the first step for
  // runScenario. Nothing is done to a driver here, only options and actions are recorded.
  if (applyWorldSetup(line, setup)) return true;
  const std::string& verb = line.words[0];
  // This form and "rename" are tested before the general world branch, which knows neither name.
  // "world rename" has two words and would already fail that branch's need for three.
  if (verb == "world" && line.words.size() == 3 && line.words[1] == "sign-in") {
    const int day = toInt(line.words[2]);
    setup.prepare.push_back([day](FlowDriver& flow) {
      FixtureWorld& world = flow.server().GetFixture();
      // Both marks of a sign-in already made are cleared along with setting the day, so that day's
      // sign-in is open in the daily and the monthly record alike.
      world.signInTaken = false;
      world.signInDay = day;
      world.activity.monthSignedToday = false;
    });
    return true;
  }
  if (verb == "world" && line.words.size() == 2 && line.words[1] == "rename") {
    setup.prepare.push_back([](FlowDriver& flow) { flow.server().GetFixture().user.set_ablemodifyname(true); });
    return true;
  }
  if (verb == "world") {
    need(line, 3);
    const std::string& key = line.words[1];
    DevWorld& world = setup.options.world;
    if (key == "version")
      world.version = line.rest(2);
    else if (key == "unique")
      world.firstUniqueNumber = std::strtoull(line.words[2].c_str(), nullptr, 10);
    else if (key == "server") {
      // This setting takes two values, a name and a number, so the three words checked above are
      // not enough.
      need(line, 4);
      world.serverName = line.words[2];
      world.serverId = toInt(line.words[3]);
    } else if (key == "resource")
      world.resourceUrl = line.words[2];
    else if (key == "state")
      world.serverState = static_cast<ServerStatus>(toInt(line.words[2]));
    else if (key == "announcement")
      world.announcementUrl = line.words[2];
    else if (key == "new")
      world.withoutCharacter.push_back(line.words[2]);
    else if (key == "battle-push") {
      // "never" is carried as -1.0, which keeps it apart from a delay of 0.
      const double delay = line.words[2] == "never" ? -1.0 : std::atof(line.words[2].c_str());
      setup.prepare.push_back([delay](FlowDriver& flow) { flow.server().GetFixture().battlePushDelay = delay; });
    } else if (key == "update") {
      setup.options.serveUpdate = true;
      // Each update line adds one file to the release, and a second line with the same file name
      // replaces the first. "world update a.txt one two" stores the text "one two" with a line
      // break at its end.
      setup.options.release.files[line.words[2]] = line.rest(3) + "\n";
    } else
      throw Failure("unknown world setting \"" + key + "\"");
    return true;
  }
  if (verb == "sdk") {
    need(line, 2);
    using Login = FlowDriver::Options::ChannelLogin;
    Login& login = setup.options.channelLogin;
    const std::string& how = line.words[1];
    if (how == "fail") {
      // Reset first, so that a user or session from an earlier sdk line does not stay behind in
      // the failure report.
      login = Login();
      login.report = Login::Failure;
      return true;
    }
    if (how != "login" && how != "forged") throw Failure("unknown sdk report \"" + how + "\"");
    need(line, 4);
    login.report = Login::Success;
    login.userId = line.words[2];
    login.sessionId = line.words[3];
    // "forged" reports success with a user and a session just as "login" does; the difference is
    // that the session is marked as not issued.
    login.issued = how == "login";
    return true;
  }
  if (verb == "missing") {
    need(line, 2);
    // Compared at the end of the run as part of a log line, so a distinctive piece of the line is
    // enough.
    setup.expectedMissing.push_back(line.rest(1));
    return true;
  }
  if (verb == "default") {
    need(line, 3);
    const std::string key = line.words[1];
    const std::string value = line.rest(2);
    setup.prepare.push_back([key, value](FlowDriver&) {
      engine::UserDefault* d = engine::UserDefault::sharedUserDefault();
      char* end = nullptr;
      // The value's form picks the type it is stored under: "true" or "false" a bool, "50" an
      // integer, anything else a string. "50 a" is a string, because the conversion stops before
      // the end of the text.
      const long number = std::strtol(value.c_str(), &end, 10);
      if (value == "true" || value == "false")
        d->setBoolForKey(key.c_str(), value == "true");
      else if (!value.empty() && *end == '\0')
        d->setIntegerForKey(key.c_str(), static_cast<int>(number));
      else
        d->setStringForKey(key.c_str(), value);
      d->flush();
    });
    return true;
  }
  if (verb == "mute") {
    need(line, 3);
    const std::string service = line.words[1];
    const std::uint32_t method = methodNumber(service, line.words[2]);
    setup.prepare.push_back([service, method](FlowDriver& flow) {
      // The replacement handler returns an empty list for each call of this method, whatever was
      // sent.
      flow.server().OverrideAnswer(service, method,
                                   [](const ServiceDesc&, const std::string&) { return std::vector<std::string>{}; });
    });
    return true;
  }
  return false;
}

// Carries out one step at a time on a running driver. The helpers ending in Step return false,
// without having changed anything, when the verb is not theirs, so run can offer a line to one
// after another. Once the verb is theirs, a wrong line throws.
class Runner {
public:
  explicit Runner(FlowDriver& flow) : m_flow(flow) {}

  void run(const Line& line) {
    // The first helper that takes the line ends the search; verbs none of them knows go on to the
    // chain below.
    if (touchStep(line) || pushStep(line) || fightStep(line) || shopStep(line)) return;
    const std::string& verb = line.words[0];
    if (verb == "start") {
      if (!m_flow.start()) throw Failure(m_flow.error());
    } else if (verb == "step") {
      need(line, 2);
      const int count = toInt(line.words[1]);
      // Without a third word each frame lasts 1/60 second, so "step 30" covers half a second.
      // "step 2 0.5" runs two frames of half a second each.
      m_flow.frames(count, line.words.size() > 2 ? toSeconds(line.words[2]) : 1.0f / 60);
    } else if (verb == "run") {
      need(line, 2);
      m_flow.runFor(toSeconds(line.words[1]));
    } else if (verb == "until") {
      until(line);
    } else if (verb == "tap") {
      need(line, 2);
      // A word starting with "#" is a tag path. Anything else is a control's name and takes the
      // rest of the line, so it may contain blanks.
      const bool ok = line.words[1][0] == '#' ? m_flow.tapPath(tagPath(line.words[1])) : m_flow.tap(line.rest(1));
      if (!ok) throw Failure(m_flow.error());
    } else if (verb == "page-finished") {
      AndroidInterface::getInstane()->pageFinished();
    } else if (verb == "text-input") {
      need(line, 2);
      AndroidInterface::getInstane()->showEditTextFinish(line.rest(1), 0);
    } else if (verb == "location") {
      need(line, 3);
      AndroidInterface::getInstane()->onGetLocation(toNumber(line.words[1]), toNumber(line.words[2]));
    } else if (verb == "confirm") {
      if (!m_flow.confirm()) throw Failure(m_flow.error());
    } else if (verb == "back") {
      if (!m_flow.back()) throw Failure(m_flow.error());
    } else if (verb == "type") {
      need(line, 2);
      // Text is optional: "type name" passes an empty text for that field.
      if (!m_flow.type(line.words[1], line.rest(2))) throw Failure(m_flow.error());
    } else if (verb == "headless") {
      // No step of this class switches the log on again, so this holds for the rest of the
      // scenario.
      engine::DrawLog::shared()->setEnabled(false);
    } else if (verb == "no-effects") {
      // Empty effect tables: every skill, buff and bullet effect is
      // left out of the battle (missing rows show nothing).
      Global& g = m_flow.global();
      g.m_pEffectTable = std::make_unique<tables::EffectTable>(nullptr, 0u);
      g.m_pSpecEffectTable = std::make_unique<tables::SpecEffectTable>(nullptr, 0u);
    } else if (verb == "touch") {
      const engine::Size win = engine::Director::sharedDirector()->getWinSize();
      m_flow.tapAt(engine::Point(win.width / 2, win.height / 2));
    } else if (verb == "expect") {
      expect(line);
    } else {
      throw Failure("unknown step \"" + verb + "\"");
    }
  }

private:
  // drag <from> <to> [<frames>] | hold <target> <seconds>
  bool touchStep(const Line& line) {
    const std::string& verb = line.words[0];
    if (verb == "drag") {
      need(line, 3);
      // Four words are the verb, both ends and the frame count. More than that usually means a
      // name with blanks, which a drag can't take because each end is a single word.
      if (line.words.size() > 4) throw Failure("unexpected words after the drag: " + line.rest(4));
      const int frames = line.words.size() > 3 ? toInt(line.words[3]) : kDragFrames;
      if (frames < 1) throw Failure("a drag takes at least one frame");
      if (!m_flow.drag(line.words[1], line.words[2], frames)) throw Failure(m_flow.error());
      return true;
    }
    if (verb == "hold") {
      need(line, 3);
      // The last word is the time and everything between it and the verb is the target, so the
      // name may hold blanks. "hold Start button 2" cuts "Start button 2" at its last blank and
      // holds "Start button" for 2 seconds.
      if (!m_flow.hold(line.rest(1).substr(0, line.rest(1).rfind(' ')), toSeconds(line.words.back())))
        throw Failure(m_flow.error());
      return true;
    }
    return false;
  }
  // A drag's frames when the line names none: a sixth of a second.
  static constexpr int kDragFrames = 10;

  // Fills a push's record from "<field>=<value>" words (a word without
  // "=" goes on the value before it, after a blank). A bare first word is
  // the value of a record's one field. Fields of a record's one record
  // field may be named without it.
  static void fill(google::protobuf::Message& record, const Line& line, std::size_t from) {
    // Gathered before anything is written, since a value may go on over several words. "text=hello
    // there to=Bob" becomes text with "hello there" and to with "Bob".
    std::vector<std::pair<std::string, std::string>> fields;
    for (std::size_t i = from; i < line.words.size(); ++i) {
      const std::string& word = line.words[i];
      const std::size_t eq = word.find('=');
      // The first "=" splits the word, so a value may contain further ones. A word that begins
      // with "=" names no field and is joined to the value before it.
      if (eq != std::string::npos && eq > 0)
        fields.emplace_back(word.substr(0, eq), word.substr(eq + 1));
      else if (!fields.empty())
        fields.back().second += " " + word;
      else if (record.GetDescriptor()->field_count() == 1)
        fields.emplace_back(record.GetDescriptor()->field(0)->name(), word);
      else
        throw Failure("\"" + word + "\" is not <field>=<value>");
    }
    const auto* type = record.GetDescriptor();
    for (const auto& field : fields) {
      std::string fault = writePath(record, field.first, field.second);
      // Second try for a record that merely wraps one other record: the field is looked for inside
      // that one. A repeated field is left out, because the path would not say which element is
      // meant. If this try fails too, the message of the first is the one reported.
      if (!fault.empty() && type->field_count() == 1 &&
          type->field(0)->cpp_type() == google::protobuf::FieldDescriptor::CPPTYPE_MESSAGE &&
          !type->field(0)->is_repeated()) {
        const std::string inner = writePath(record, type->field(0)->name() + "." + field.first, field.second);
        if (inner.empty()) fault.clear();
      }
      if (!fault.empty()) throw Failure(fault);
    }
  }

  // push kick-off [<code>] | push chat <from> <text> | push private <from>
  // <to> <text> | push history <fields> | push <Game push> [<fields>]
  bool pushStep(const Line& line) {
    if (line.words[0] != "push") return false;
    need(line, 2);
    const std::string& name = line.words[1];
    DevServer& server = m_flow.server();
    const std::int64_t now = server.GetManager().Now() / 1000000000;
    if (name == "kick-off") {
      server.PushKickOff(line.words.size() > 2 ? static_cast<std::uint32_t>(toInt(line.words[2])) : 0);
    } else if (name == "chat") {
      need(line, 4);
      server.PushChatLine(now, line.words[2], line.rest(3));
    } else if (name == "private") {
      need(line, 5);
      server.PushPrivateLine(now, line.words[2], line.words[3], line.rest(4));
    } else if (name == "history") {
      DataContract::ChatHistory history;
      fill(history, line, 2);
      // Comes after the line's own fields and before the push, because protobuf requires a
      // message's required fields to be set when it is serialised.
      FillRequiredDefaults(history);
      server.PushChatHistory(history);
    } else {
      const GameMethod* method = FindGameMethod(name);
      // A method that exists but is not a push is refused like an unknown name. The message then
      // lists the pushes the table does hold after the four names handled above.
      if (!method || method->kind != GameMethod::kPush) {
        std::string names;
        for (const GameMethod& m : GameMethods())
          if (m.kind == GameMethod::kPush) names += ", " + m.name;
        throw Failure("unknown push \"" + name + "\" (kick-off, chat, private, history" + names + ")");
      }
      std::unique_ptr<google::protobuf::Message> wrapper = DefaultMessage(*method->arg);
      if (name == "FightResult") {
        // The fixture's won record of the current stage, changed by
        // the fields.
        const Global& g = m_flow.global();
        const FixtureWorld& world = server.GetFixture();
        // Dungeon and stage are read from the client's globals, so a fight must have been chosen
        // before, by a fight step or through the screens.
        const auto battle = world.Battle(static_cast<std::uint32_t>(g.m_nCurDungeonId),
                                         static_cast<std::uint32_t>(g.m_nCurStageId), DataContract::FightUnitInfoMsg());
        // CopyFrom replaces the whole record, so it has to come before fill; the other way round
        // the fields named on the line would be lost.
        wrapper->GetReflection()->MutableMessage(wrapper.get(), wrapper->GetDescriptor()->field(0))->CopyFrom(battle);
      }
      fill(*wrapper, line, 2);
      FillRequiredDefaults(*wrapper);
      server.PushGame(name, *wrapper);
    }
    return true;
  }

  // shop topup <page> | shop market buy|sell: the top-up scene on its page,
  // or the gold market on one of its pages, as the screens that open them
  // do.
  bool shopStep(const Line& line) {
    if (line.words[0] != "shop") return false;
    need(line, 3);
    const std::string& kind = line.words[1];
    if (kind == "topup") {
      // The page number goes along as the screen's one argument.
      navigator().replaceScene(ScreenId::ShopBuyDiamond, ScreenArgs{toInt(line.words[2])});
    } else if (kind == "market" && (line.words[2] == "buy" || line.words[2] == "sell")) {
      engine::Scene* market = navigator().scene(ScreenId::Exchange);
      // Tested before the scene is handed to the director and to the market object, both of which
      // are given this same pointer.
      if (!market) throw Failure("no market scene");
      engine::Director::sharedDirector()->replaceScene(market);
      if (line.words[2] == "buy")
        CExchange::GetSingletonPtr()->OnBuyShow(market);
      else
        CExchange::GetSingletonPtr()->OnSellShow(market);
    } else {
      throw Failure("unknown shop \"" + line.rest(1) + "\" (topup <page>, market buy|sell)");
    }
    return true;
  }

  // fight <dungeon> <stage> | fight stage <dungeon> <stage> [<group>]
  // | fight tower | fight activity <activity> <stage>
  // | fight arena <opponent> | fight records
  bool fightStep(const Line& line) {
    if (line.words[0] != "fight") return false;
    need(line, 2);
    Global& g = m_flow.global();
    const std::string& kind = line.words[1];
    if (kind == "stage" || std::isdigit(static_cast<unsigned char>(kind[0]))) {
      // Place of the dungeon number. In "fight 3 2" it is word 1, in "fight stage 3 2 1" it is
      // word 2, followed by stage 2 and group 1. The short form takes a group as well, and without
      // one it is 0.
      const std::size_t at = kind == "stage" ? 2 : 1;
      need(line, at + 2);
      // Dungeon and stage are not among the arguments of the screen opened below; they travel in
      // the globals and so must be set before open is called.
      g.m_nCurDungeonId = toInt(line.words[at]);
      g.m_nCurStageId = toInt(line.words[at + 1]);
      const int group = line.words.size() > at + 2 ? toInt(line.words[at + 2]) : 0;
      navigator().open(ScreenId::PrepareFightStart, {DataContract::BT_NORMAL, group, -1});
    } else if (kind == "tower") {
      navigator().open(ScreenId::PrepareFightStart, {DataContract::BT_QIBAOTOWER, 0, -1});
    } else if (kind == "activity") {
      need(line, 4);
      // The activity is likewise passed through a static member and the stage through the globals,
      // ahead of opening the screen.
      ActivityTaskLayer::s_nActivityIndex = toInt(line.words[2]);
      g.m_nCurStageId = toInt(line.words[3]);
      navigator().open(ScreenId::PrepareFightStart, {DataContract::BT_ACTIVITY, 0, -1});
    } else if (kind == "arena") {
      need(line, 3);
      arena(toInt(line.words[2]));
    } else if (kind == "records") {
      navigator().replaceScene(ScreenId::FightRecord);
    } else {
      throw Failure("unknown fight \"" + kind + "\" (stage, tower, activity, arena, records)");
    }
    return true;
  }

  // The client's cached server data, by the names a record path starts
  // with.
  RecordRoots clientRecords(std::vector<const google::protobuf::Message*>& pets,
                            std::vector<const google::protobuf::Message*>& tasks,
                            std::vector<const google::protobuf::Message*>& blacklist) {
    Global& g = m_flow.global();
    CGamePlay* play = CGamePlay::getInstance();
    // The three lists hold pointers to the client's own records, not copies. They are valid only
    // while those containers stay unchanged, so a path should be read right after this call and
    // the result not kept.
    for (const auto& pet : g.m_allPets.pets()) pets.push_back(&pet);
    for (const auto& task : play->m_tasks) tasks.push_back(&task);
    for (const auto& player : g.m_state.blackList) blacklist.push_back(&player);
    RecordRoots roots;
    roots.records = {{"user", &play->m_userInfo},
                     {"petlist", &g.m_allPets},
                     {"bag", &play->m_bag},
                     {"equipment", &play->m_equipments},
                     {"formation", FormationLayer::getFormationInfo()},
                     {"friends", &play->m_friends},
                     {"mail", &g.m_mailBox},
                     {"achievements", &play->m_achievements},
                     {"battle", &play->m_currentBattle}};
    roots.lists = {{"pets", pets}, {"tasks", tasks}, {"blacklist", blacklist}};
    return roots;
  }

  // expect [no] request <service> <method> [<field>=<value>...]
  // | expect [no] record <path> <value> | expect [no] server <path> <value>
  bool expectData(const Line& line, std::size_t at, bool negated) {
    // False means the word is not a data check and expect should try its other forms. True means
    // the check held; one that does not hold throws.
    const std::string& what = line.words[at];
    if (what == "request") {
      need(line, at + 3);
      const std::string service = line.words[at + 1];
      // A method name is turned into its number first, so a scenario may use either form and still
      // match the server's record of the call.
      const std::string call = service + " " + std::to_string(methodNumber(service, line.words[at + 2]));
      std::vector<std::pair<std::string, std::string>> fields;
      for (std::size_t i = at + 3; i < line.words.size(); ++i) {
        const std::string& word = line.words[i];
        const std::size_t eq = word.find('=');
        if (eq != std::string::npos && eq > 0)
          fields.emplace_back(word.substr(0, eq), word.substr(eq + 1));
        else if (!fields.empty())
          fields.back().second += " " + word;
        else
          throw Failure("\"" + word + "\" is not <field>=<value>");
      }
      const auto& requests = m_flow.server().Requests();
      // Searched from the end: when a call was made several times, only the latest one is
      // compared.
      const auto last =
          std::find_if(requests.rbegin(), requests.rend(), [&](const DevServer::Request& r) { return r.call == call; });
      if (last == requests.rend()) {
        if (negated) return true;
        throw Failure("the server received no " + call + " (" + line.words[at + 2] + ")");
      }
      // The request arrived but its fields could not be read. With no fields on the line the
      // arrival alone decides; with fields there is nothing to compare them to.
      if (!last->arg) {
        if (fields.empty()) {
          if (negated) throw Failure("the server received " + call);
          return true;
        }
        throw Failure("the server could not read the fields of that " + call);
      }
      std::string mismatch;
      for (const auto& field : fields) {
        const PathValue got = readPath(rootsOf(*last->arg), field.first);
        // A path that does not exist fails even under "no". Otherwise a misspelled field name
        // would make a negated check pass.
        if (!got.found) throw Failure("request " + call + ": " + got.text);
        // Every field is looked up, but only the first difference is kept for the message. A plain
        // check needs all fields to match, while a negated one passes as soon as one differs.
        if (!got.is(field.second) && mismatch.empty())
          mismatch = field.first + " is " + got.text + ", not " + field.second;
      }
      if (negated && mismatch.empty())
        throw Failure("the last " + call + " holds that: " + last->arg->ShortDebugString());
      if (!negated && !mismatch.empty())
        throw Failure("the last " + call + ": " + mismatch + " (" + last->arg->ShortDebugString() + ")");
      return true;
    }
    if (what != "record" && what != "server") return false;
    need(line, at + 3);
    const std::string path = line.words[at + 1];
    const std::string wanted = line.rest(at + 2);
    PathValue got;
    if (what == "record") {
      std::vector<const google::protobuf::Message*> pets, tasks, blacklist;
      got = readPath(clientRecords(pets, tasks, blacklist), path);
    } else {
      // Kept in a named variable so that the record lives on while readPath walks through it.
      const devserver::Account account = AccountOf(m_flow.server().GetFixture());
      got = readPath(rootsOf(account), path);
    }
    if (!got.found) throw Failure(got.text);
    // One comparison serves both forms: it fails when the value matches under "no", and when it
    // does not match without "no".
    if (got.is(wanted) == negated) throw Failure("\"" + line.rest(1) + "\" does not hold (it is " + got.text + ")");
    return true;
  }

  // The challenge of the opponent at that place of the arena's list (the
  // client's, as the arena screen filled it), from the arena's
  // preparation screen.
  void arena(int opponent) {
    CGamePlay* play = CGamePlay::getInstance();
    const int listed = play->m_opponents.info_size();
    // Places count from 0, so with three opponents listed 0, 1 and 2 are accepted. The list is the
    // client's, so the scenario has to let it arrive before this step.
    if (opponent < 0 || opponent >= listed)
      throw Failure("the arena lists " + std::to_string(listed) + " opponents, no " + std::to_string(opponent));
    play->m_nSelectedOpponent = opponent;
    engine::Scene* scene = navigator().scene(ScreenId::PrepareFight, {DataContract::BT_PVP, -1});
    // Covers two cases with one null: no scene was made, or the child with tag 1 is not a
    // PrepareFightLayer. The check comes before the director changes scenes.
    auto* layer = scene ? dynamic_cast<PrepareFightLayer*>(scene->getChildByTag(1)) : nullptr;
    if (!layer) throw Failure("the arena's preparation screen could not be made");
    engine::Director::sharedDirector()->replaceScene(scene);
    layer->DoEnterFightPVP(PrepareFightLayer::kChallenge);
  }

  // The condition of an until or the check of an expect, from word `at`.
  std::function<bool()> condition(const Line& line, std::size_t at, std::size_t* used) {
    // Turns the words into a test that can be asked again and again, and sets *used to the first
    // word after the condition. Numbers, paths and method names are converted here, so a wrong one
    // fails at once instead of after the whole wait. The returned functions hold copies of those
    // values and must not outlive this Runner.
    need(line, at + 1);
    const std::string& what = line.words[at];
    if (what == "message") {
      *used = at + 1;
      return [this] { return m_flow.messageShown(); };
    }
    if (what == "idle") {
      *used = at + 1;
      return [this] { return !m_flow.awaitingReply(); };
    }
    // The remaining conditions take at least one word after their name. *used is set for that
    // common case, and longer forms overwrite it.
    need(line, at + 2);
    *used = at + 2;
    if (what == "state") {
      // A state that comes and goes within one frame counts too.
      const int n = toInt(line.words[at + 1]);
      // Length of the trace when the step begins, so states passed earlier do not satisfy an
      // until. With 4 entries at the start, a state entered and left during the next frame is
      // found at index 4.
      const std::size_t from = m_flow.stateTrace().size();
      // An expect looks at the present moment, so for it the trace is not consulted.
      const bool now = line.words[0] == "expect";
      return [this, n, from, now] {
        if (m_flow.global().m_pSceneState->getCurSceneState() == n) return true;
        if (now) return false;
        const auto& trace = m_flow.stateTrace();
        return std::find(trace.begin() + static_cast<std::ptrdiff_t>(from), trace.end(), n) != trace.end();
      };
    }
    if (what == "screen") {
      const int n = toInt(line.words[at + 1]);
      return [this, n] { return m_flow.global().m_nScreenId == n; };
    }
    if (what == "call") {
      need(line, at + 3);
      // Compared as written: unlike "held" and "request", this form does not translate a method
      // name into its number.
      const std::string call = line.words[at + 1] + " " + line.words[at + 2];
      *used = at + 3;
      return [this, call] {
        const auto& calls = m_flow.serverCalls();
        return std::find(calls.begin(), calls.end(), call) != calls.end();
      };
    }
    if (what == "held") {
      need(line, at + 3);
      const std::string service = line.words[at + 1];
      const std::uint32_t method = methodNumber(service, line.words[at + 2]);
      *used = at + 3;
      return [this, service, method] { return m_flow.server().HeldCalls(service, method) > 0; };
    }
    if (what == "calls") {
      // The server has logged these calls in this order (others between);
      // the log is filled by the server's thread, so a frame count after
      // a state is no promise that a call is in it yet.
      std::size_t end = line.words.size();
      // The list has no fixed length, so a closing "within <seconds>" is cut off here and left for
      // until. In "until calls A 1, B 2 within 5" end drops from 8 to 6, and the wanted calls are
      // "A 1" and "B 2". The size test makes sure at least one word remains for the list.
      if (end >= at + 3 && line.words[end - 2] == "within") end -= 2;
      std::string list;
      for (std::size_t i = at + 1; i < end; ++i) list += (list.empty() ? "" : " ") + line.words[i];
      const std::vector<std::string> wanted = splitList(list, false);
      *used = end;
      return [this, wanted] { return inOrder(m_flow.serverCalls(), wanted); };
    }
    if (what == "screencall") {
      std::size_t end = line.words.size();
      // A screen call may hold blanks, so its end is found in the same way as for "calls".
      if (end >= at + 3 && line.words[end - 2] == "within") end -= 2;
      std::string call;
      for (std::size_t i = at + 1; i < end; ++i) call += (call.empty() ? "" : " ") + line.words[i];
      *used = end;
      return [this, call] {
        const auto& calls = m_flow.screenCalls();
        return std::find(calls.begin(), calls.end(), call) != calls.end();
      };
    }
    if (what == "node") {
      need(line, at + 3);
      const std::vector<int> tags = tagPath(line.words[at + 1]);
      const std::string cls = line.words[at + 2];
      *used = at + 3;
      return [this, tags, cls] { return FlowDriver::className(m_flow.nodeAt(tags)) == cls; };
    }
    if (what == "shown") {
      const std::vector<int> tags = tagPath(line.words[at + 1]);
      return [this, tags] {
        // A node inside a hidden parent is not on the screen, so the whole chain up to the root
        // must be visible. With no node at that path the loop is skipped and the result is false.
        engine::Node* node = m_flow.nodeAt(tags);
        for (engine::Node* n = node; n; n = n->getParent())
          if (!n->isVisible()) return false;
        return node != nullptr;
      };
    }
    if (what == "hint") {
      const int id = toInt(line.words[at + 1]);
      return [this, id] {
        Global& g = m_flow.global();
        // Looked up on each test, with an empty text while no dictionary is set. Empty counts as
        // not shown, since shownAs would match an empty format with an empty hint. Unlike "state",
        // the whole hint trace is searched, including hints from before this step.
        const std::string text = g.dictionary ? g.dictionary(id) : std::string();
        const auto& hints = m_flow.hintTrace();
        return !text.empty() && std::any_of(hints.begin(), hints.end(),
                                            [&](const std::string& hint) { return shownAs(text, 0, hint, 0); });
      };
    }
    if (what == "connection") {
      const std::string name = line.words[at + 1];
      return [this, name] { return m_flow.network().GetSocket(name) != nullptr; };
    }
    if (what == "control") {
      const std::string name = line.words[at + 1];
      return [this, name] {
        // The name is resolved anew on each test, so a control that appears while until is waiting
        // is found. It must also be visible all the way up through its parents.
        engine::Node* node = m_flow.control(name);
        for (engine::Node* n = node; n; n = n->getParent())
          if (!n->isVisible()) return false;
        return node != nullptr;
      };
    }
    throw Failure("unknown condition \"" + what + "\"");
  }

  void until(const Line& line) {
    std::size_t used = 0;
    std::function<bool()> done = condition(line, 1, &used);
    // Seconds to wait when the line gives no "within".
    float limit = 600;
    // Exactly two words must be left, the first being "within". Anything else after the condition
    // is an error, so a misspelled limit is not passed over in silence.
    if (used + 2 == line.words.size() && line.words[used] == "within")
      limit = toSeconds(line.words[used + 1]);
    else if (used != line.words.size())
      throw Failure("unexpected words after the condition: " + line.rest(used));
    const FlowDriver::Outcome outcome = m_flow.runUntil(done, limit);
    if (!outcome.reached)
      throw Failure("\"" + line.rest(1) + "\" did not come (" + std::to_string(outcome.frames) + " frames)");
  }

  // expect names the same five traces before it calls this, so a new trace has to be added in both
  // places.
  std::vector<std::string> trace(const std::string& name) {
    if (name == "states") return asText(m_flow.stateTrace());
    if (name == "screens") return asText(m_flow.screenTrace());
    if (name == "calls") return m_flow.serverCalls();
    if (name == "screencalls") return m_flow.screenCalls();
    if (name == "sdkcalls") return m_flow.sdkCalls();
    throw Failure("unknown trace \"" + name + "\"");
  }

  void expect(const Line& line) {
    need(line, 2);
    std::size_t at = 1;
    const bool negated = line.words[1] == "no";
    if (negated) ++at;
    need(line, at + 1);
    const std::string& what = line.words[at];
    if (what == "states" || what == "screens" || what == "calls" || what == "screencalls" || what == "sdkcalls") {
      // States and screens are plain numbers and may be separated by blanks or commas. Calls
      // contain blanks, so for them only commas separate.
      const bool numbers = what == "states" || what == "screens";
      const std::vector<std::string> got = trace(what);
      // "=" asks for the whole trace to be equal, not just to hold the items in order. It has this
      // meaning only without "no". With nothing after it, as in "expect calls =", the trace must
      // be empty.
      const bool exact = !negated && line.words.size() > at + 1 && line.words[at + 1] == "=";
      const std::vector<std::string> wanted = splitList(line.rest(exact ? at + 2 : at + 1), numbers);
      if (negated) {
        // Under "no" the order plays no part: a single listed item anywhere in the trace is a
        // failure.
        for (const std::string& w : wanted)
          if (std::find(got.begin(), got.end(), w) != got.end())
            throw Failure(what + " hold " + w + ": " + joined(got));
      } else if (exact ? got != wanted : !inOrder(got, wanted)) {
        throw Failure(what + " are " + joined(got) + "; expected " + (exact ? "exactly " : "in order ") +
                      joined(wanted));
      }
      return;
    }
    if (what == "player") {
      need(line, at + 3);
      const std::string& key = line.words[at + 1];
      CGamePlay* play = CGamePlay::getInstance();
      int got = 0;
      int wanted = 0;
      if (key == "item") {
        // An item needs its number and its count, one word more than the other values: "expect
        // player item 12 3" asks for three of item 12.
        need(line, at + 4);
        got = getItemCount(toInt(line.words[at + 2]));
        wanted = toInt(line.words[at + 3]);
      } else {
        wanted = toInt(line.words[at + 2]);
        if (key == "gold")
          got = play->getuseInfoAttribute(DataContract::Gold);
        else if (key == "exp")
          got = play->getuseInfoAttribute(DataContract::Exp);
        else if (key == "level")
          got = static_cast<int>(play->m_userInfo.heroinfo().level());
        else if (key == "diamond")
          got = play->getuseInfoAttribute(DataContract::Diamond);
        else
          throw Failure("unknown player value \"" + key + "\"");
      }
      if ((got == wanted) == negated)
        throw Failure("\"" + line.rest(1) + "\" does not hold (it is " + std::to_string(got) + ")");
      return;
    }
    // Tried before condition, which throws for a word it does not know and therefore has to come
    // last.
    if (expectData(line, at, negated)) return;
    if (what == "file") {
      need(line, at + 2);
      const std::string path = m_flow.engine().writablePath() + line.words[at + 1];
      std::error_code ec;
      // With the error code given, a path that can't be examined counts as absent instead of
      // throwing.
      if (std::filesystem::exists(path, ec) == negated)
        throw Failure(std::string(negated ? "there is a file " : "there is no file ") + line.words[at + 1]);
      return;
    }
    std::size_t used = 0;
    std::function<bool()> holds = condition(line, at, &used);
    // An expect has no waiting time, so the "within" that "calls" and "screencall" leave unread
    // ends up here as an error.
    if (used != line.words.size()) throw Failure("unexpected words: " + line.rest(used));
    if (holds() == negated) {
      // For these three conditions the message also tells the value found, read anew after the
      // test has failed.
      std::string detail;
      if (what == "state")
        detail = " (it is " + std::to_string(m_flow.global().m_pSceneState->getCurSceneState()) + ")";
      if (what == "screen") detail = " (it is " + std::to_string(m_flow.global().m_nScreenId) + ")";
      if (what == "node") detail = " (it is " + FlowDriver::className(m_flow.nodeAt(tagPath(line.words[at + 1]))) + ")";
      throw Failure("\"" + line.rest(1) + "\" does not hold" + detail);
    }
  }

  // Not owned; the driver must outlive this object. runScenario creates it first and so destroys
  // it last.
  FlowDriver& m_flow;
};

}  // namespace

namespace {

// The name becomes part of a file path, so slashes and dots are refused and the picture stays
// directly inside the picture folder.
bool pictureName(const std::string& name) {
  if (name.empty()) return false;
  for (const char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
  return true;
}

std::string pictureFolder(const ScenarioHost& host) {
  // The host's folder is used when there is one, else the built-in one. A closing slash is added
  // if absent, because the file name is joined on directly.
  std::string dir = host.pictureDir.empty() ? std::string(GAME_FLOW_SCREENS_DIR) : host.pictureDir;
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

// Paints the screen into the picture folder; the path, or "" with *error.
std::string paintPicture(FlowDriver& flow, const ScenarioHost& host, const std::string& name, std::string* error) {
  const std::string dir = pictureFolder(host);
  std::error_code ec;
  // A failure to make the folder is not reported here; it shows up when the picture itself can't
  // be written.
  std::filesystem::create_directories(dir, ec);
  const std::string path = dir + name + ".png";
  if (flow.picture(path)) return path;
  *error = flow.error();
  return "";
}

// The failure's picture beside its message.
void pictureFailure(FlowDriver& flow, const ScenarioHost& host, const std::string& name, ScenarioResult& result) {
  std::string stem = name;
  // "login.flow" gives "login-failed.png". A name that is nothing but ".flow" is left as it is, so
  // the stem does not become empty.
  if (stem.size() > 5 && stem.compare(stem.size() - 5, 5, ".flow") == 0) stem.resize(stem.size() - 5);
  std::string error;
  result.picture = paintPicture(flow, host, stem + "-failed", &error);
  // Appends, so result.message must already hold the step's failure. If the picture can't be made
  // either, that reason is added and the first one is still there.
  result.message +=
      result.picture.empty() ? "\nno picture of the screen: " + error : "\npicture of the screen: " + result.picture;
}

}  // namespace

ScenarioResult runScenario(const std::string& name, const std::string& text, const ScenarioHost& host) {
  ScenarioResult result;
  const std::vector<Line> lines = readLines(text);
  Setup setup;
  std::size_t first = 0;
  try {
    // Stops at the first line that is not a set-up line and leaves its index in first. If a line
    // throws, first still points at it, which gives the handler the right line number.
    for (; first < lines.size(); ++first) {
      if (!applySetup(lines[first], setup)) break;
    }
  } catch (const Failure& f) {
    result.message = name + ":" + std::to_string(lines[first].number) + ": " + f.what();
    return result;
  }
  // Refers to setup instead of copying it. That works because setup is declared before the driver
  // and is therefore destroyed after it.
  setup.options.prepare = [&setup](FlowDriver& flow) {
    for (auto& p : setup.prepare) p(flow);
  };
  // Runs after the scenario's own settings, so the host has the last word on every option, prepare
  // included.
  if (host.configure) host.configure(setup.options);
  std::unique_ptr<FlowDriver> driver;
  try {
    driver = std::make_unique<FlowDriver>(setup.options);
  } catch (const std::exception& e) {
    // No line number here, as the fault arose while building the driver and not in a particular
    // line.
    result.message = name + ": " + e.what();
    return result;
  }
  FlowDriver& flow = *driver;
  Runner runner(flow);
  // Stays empty when the host wants no tree file. The folder is joined on as given, so it needs
  // its closing slash.
  const std::string treeFile = host.treeFolder.empty() ? std::string() : host.treeFolder + name + ".tree";
  for (std::size_t i = first; i < lines.size(); ++i) {
    std::string failure;
    try {
      // A throwaway Setup used to recognise set-up lines that come too late. Whatever it records
      // is dropped with it, and testing before the runner gives a clearer message than "unknown
      // step".
      Setup late;
      if (applySetup(lines[i], late)) throw Failure("set-up lines go before the first step");
      // Handled here and not in Runner because it needs the host's picture folder.
      if (lines[i].words[0] == "picture") {
        if (lines[i].words.size() != 2 || !pictureName(lines[i].words[1]))
          throw Failure("picture takes one name of letters, digits, - and _");
        std::string error;
        if (paintPicture(flow, host, lines[i].words[1], &error).empty()) throw Failure(error);
      } else {
        runner.run(lines[i]);
      }
      // Called inside the try block, so an exception from the host's callback counts as a failure
      // of this step.
      if (host.stepPassed) host.stepPassed(lines[i].text, flow);
    } catch (const Failure& f) {
      failure = f.what();
    } catch (const std::exception& e) {
      failure = e.what();
    }
    if (!failure.empty()) {
      // The message is put together before the picture is painted, since pictureFailure adds to
      // it.
      result.message = name + ":" + std::to_string(lines[i].number) + ": " + failure + "\n" + flow.describe(treeFile);
      pictureFailure(flow, host, name, result);
      // Called after the picture, while the driver is still alive. The host gets this call after a
      // failed step and after a full run, but not when set-up or the driver's creation failed.
      if (host.finished) host.finished(flow);
      return result;
    }
  }
  if (host.finished) host.finished(flow);
  // Every screen the scenario passed through found its files: a missing
  // picture is drawn as the engine's small stand-in, a missing font or
  // sound shows nothing, and nothing else tells.
  const std::vector<std::string> missing = flow.missingFiles();
  if (!missing.empty()) {
    result.message = name + ": files missing from the package: " + joined(missing) + "\n" + flow.describe(treeFile);
    return result;
  }
  // Nor did a screen go without a row or a file of data it asked for,
  // unless the scenario plays that gap on purpose ("missing <text>").
  std::vector<std::string> lacking;
  // Lines that hold one of the expected texts are left out. An expected text that never turns up
  // is not a failure.
  for (const std::string& line : flow.missingData()) {
    const bool expected =
        std::any_of(setup.expectedMissing.begin(), setup.expectedMissing.end(),
                    [&line](const std::string& text) { return line.find(text) != std::string::npos; });
    if (!expected) lacking.push_back(line);
  }
  if (!lacking.empty()) {
    result.message = name + ": data missing from the package: " + joined(lacking) + "\n" + flow.describe(treeFile);
    return result;
  }
  // Reached only when every step passed and neither files nor unexpected data were missing.
  result.passed = true;
  return result;
}

ScenarioResult runScenarioFile(const std::string& path, const ScenarioHost& host) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {false, path + ": cannot be read", ""};
  std::ostringstream text;
  text << in.rdbuf();
  // The part after the last slash becomes the scenario's name in messages, pictures and tree
  // files: "flows/login.flow" runs as "login.flow" and its tree file ends in "login.flow.tree".
  const std::size_t slash = path.find_last_of('/');
  return runScenario(slash == std::string::npos ? path : path.substr(slash + 1), text.str(), host);
}
