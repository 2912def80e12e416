// The scenario runner: reads a short scenario file, plays it on a fresh
// FlowDriver (the whole game against the loopback server) and says where it
// failed. Every file of proj.linux/scenarios/ is one test, "Flows/<file name
// without .flow>", played by flow_scenario (FlowScenarioMain.cpp); a file
// added or removed is seen by the next build, so a new flow costs a file.
//
// Scenario files (".flow"): one step per line; blank lines and lines that
// start with "#" are skipped; words are separated by blanks. A list is split
// at commas; a list of numbers may also be split at blanks.
//
// Set-up, before "start" (each once or more, in any order):
//   world version <text>        GetVersion's reply ("1.0.0;1")
//   world unique <number>       the first device number GetUniqueNumber hands out
//   world server <name> <id>    the name and id of the one game server listed
//   world state <n>             that server's state (1 fine, 3 maintenance,
//                               5 recommended, the default)
//   world resource <address>    the server list's "Resource" entry
//   world announcement <address>  the server list's "Announcement" entry (none
//                               by default: the panel shows at once)
//   world battle-push <seconds> | never
//                               a fight request's record follows its reply
//                               after that many seconds (0, the default: at
//                               the end of the same pass)
//   world update <file> <text>  serve a resource update with that file (one
//                               line of text) from a loopback HTTP server:
//                               GetVersion then announces resource version 2
//                               over the package's 1, and the server list's
//                               "Resource" entry points at that server
//   world sign-in <day>         today's sign-in awards (the day's and the
//                               month's) are not taken yet: the
//                               server answers GetSignInInfo with that day
//                               (without it, the award is taken and no
//                               sign-in screen replaces the hub)
//   world rename                the hero must choose a new name (a server
//                               merge): the user info says so until the
//                               server accepts a name (PlayerRename)
//   default <key> <value>       a user default before the game starts:
//                               true / false a bool, digits an integer, else text
//   mute <service> <method>     the server never answers that call (a
//                               method by number or by its name in the
//                               service's schema: "mute Game SaveFormation")
//   delay <service> <method> <seconds>
//                               the server answers that call that many
//                               seconds after it came (a reply time-out is
//                               10 s); "until" steps 0 s frames while a reply
//                               is awaited, so only "run" brings it
//   world account <file>        lays a fixture file of scenarios/fixtures/
//                               over the default account: the text form of
//                               devserver::Account (devserver/
//                               FixtureAccount.proto: user, pets, equipment,
//                               bag, formation, dungeons, friends, blacklist,
//                               mail, tasks, achievements, activities, shops,
//                               orders, ex_data, attributes); each field it
//                               sets replaces that part, the rest stays
//   world gold|level|vip <n>    the hero's gold, level or VIP level
//   world date <yyyy-mm-dd> <hh:mm>  where the clock of the engine, the client
//                               and the server starts (UTC, the client's
//                               local time too; 2023-11-14 22:13 by default);
//                               every frame moves all three
//   world new <login>           that account has no character yet
//                               ("channel:<user id>", "device:<n>")
//   sdk login <user id> <session>   the fake channel SDK answers each login
//                               in the next frame with that user and a
//                               session the loopback server has issued
//   sdk forged <user id> <session>  the same with a session the server
//                               never issued (it refuses the login)
//   sdk fail                    the SDK reports a failed login (without an
//                               sdk line it never reports)
//   missing <text...>           the run may log a line of missing data that
//                               holds the text (a road that plays a gap of
//                               the package on purpose)
//
// Steps:
//   start                       boot as the device does, up to the first scene
//   step <n> [<seconds>]        n frames of 1/60 s (or of the given seconds)
//   run <seconds>               frames of 1/60 s for that much game time
//                               (the way to let a reply time out)
//   until <what> [within <s>]   frames until it holds; fails after <s> seconds
//                               of game time (default 600) or 30 s of wall
//                               time. While a reply is awaited the frames are
//                               of 0 s, so waiting never times a call out.
//     (until state <n> also holds when n was stored and replaced again
//     within a frame since the step began)
//     <what>: state <n> | screen <n> | call <service> <method>
//             | calls <list> (the server's log holds these calls in that
//               order, others between: "Directory 4002, Directory 4000")
//             | held <service> <method> (the server holds back a call of
//               that delayed method now: it came, its answer is not out)
//             | screencall <text> | node <tag path> <Class> | control <name>
//             | shown <tag path> (the node there is not hidden)
//             | message (a message box with a confirm button is up)
//             | idle (no call of the game awaits its reply)
//             | hint <dictionary id> (that text was shown as a hint; in a
//               text of a format, %d stands for any whole number and %s for
//               any text)
//             | connection <name> (the game has that connection open:
//               "Login&Game")
//   tap <control name>          a control of a layout on screen (the layout
//                               added last wins), tapped at its middle
//   tap #<tag path>             the node at the tag path: #2/1 is the running
//                               scene's child with tag 2, then its child tag 1;
//                               -1 is the tag of a node given none, so #2/-1
//                               is the first such child in drawing order
//                               (lowest z first, then the earliest added)
//     A tap fails at once, saying why, when the node is hidden (itself or a
//     parent), its middle is outside the window, or a touch handler outside
//     its own line (parents, children) takes the touch first: a modal
//     dialog, the waiting indicator, a scene's touch blocker.
//   drag <from> <to> [<frames>] a finger down at <from>, moved in equal steps
//                               over the frames (10 by default) to <to>, up
//                               there; each end a control name, #<tag path>
//                               or a point "x,y" (<from> checked as a tap's)
//   hold <target> <seconds>     a finger down on the target (as drag's ends)
//                               for that long, then up
//   back                        the back key
//   confirm                     the confirm button of the message box drawn
//                               last (a Dialog, or the network message's OK)
//   page-finished               the platform's web view reports its page loaded
//   text-input <text...>        the platform's text input returns the text
//   location <x> <y>            the platform reports the device's location
//   push kick-off [<code>]      the server pushes NotifyKickOff (1066) to
//                               every client of its game socket
//   push chat <from> <text...>  a world chat line, now
//   push private <from> <to> <text...>  a private line, now
//   push history <fields>       a batch of chat history (a ChatHistory:
//                               "items[0].from=Fern items[0].content=hi")
//   push <Game push> [<fields>] any push of the Game service by its name
//                               (UpdateValue, NotifyKickOff, SendOrderSerial,
//                               OrderCompleted, AchievmentProgress,
//                               LBSSendNearPlayers, SendJanekoOrderSerialInfo,
//                               FightResult ...) with its argument's fields
//                               as <path>=<value> (RecordPath.h; a word
//                               without "=" goes on the value before it); a
//                               lone value fills a one-field argument
//                               ("push UpdateValue 6"); the fields of a
//                               one-record argument go without its name.
//                               FightResult starts from the fixture's record
//                               of the current dungeon and stage
//   type <edit box> <text...>   the keyboard delivers the text (the rest of
//                               the line); the box by layout name or #path
//   fight [stage] <dungeon> <stage> [<group>]
//                               the test hook of a stage fight: the current
//                               dungeon and stage, then
//                               prepareBeforeFight(BT_NORMAL, group (0), -1)
//   fight tower                 prepareBeforeFight(BT_QIBAOTOWER, 0, -1)
//   fight activity <index> <stage>  the activity index and the current
//                               stage, then prepareBeforeFight(BT_ACTIVITY,
//                               0, -1)
//   fight arena <n>             the arena challenge of the n-th opponent (from
//                               0) of the client's arena list, from the
//                               arena's preparation screen
//   fight records               the battle records screen (no panel button
//                               opens it)
//   touch                       a touch in the middle of the window
//   headless                    frames from now on record no drawing
//   no-effects                  the battle shows no skill, buff or bullet
//                               effect (the effect tables are emptied)
//   expect <trace> <list>       the trace holds the list in that order, other
//                               items between allowed
//   expect <trace> = <list>     the trace is exactly the list
//   expect no <trace> <list>    none of the items is in the trace
//     <trace>: states | screens | calls ("Directory 4000") | screencalls
//             | sdkcalls (the fake channel SDK's: "login", "destroy")
//   expect state <n>            the scene state now
//   expect screen <n>           the screen number now
//   expect node <tag path> <Class>    the node there is of that class
//   expect control <name>       a visible control of that name is on screen
//   expect no control <name>    none is
//   expect message | expect no message
//   expect player gold|exp|level <n>   the cached hero's value
//   expect player item <id> <count>    the cached count of an object
//   expect hint <dictionary id> that text was shown as a hint
//   expect file <path>          the file exists below the writable path
//                               ("tempData/iphone/whatsnew.txt"); "no": not
//   picture <name>              paints the screen into <name>.png in the
//                               picture folder (ScenarioHost); a name is
//                               letters, digits, "-" and "_"
//   expect request <service> <method> [<path>=<value>...]
//                               the last such call the server received
//                               carried those values (paths into its argument
//                               record, RecordPath.h: "formation.pets[0].ids[1]
//                               =2002", "Login LoginSVBySid userId=sorvi-7");
//                               "no": no such call, or the last one differs
//   expect record <path> <value>    a value of the client's cached server
//                               data (RecordPath.h); the path starts with
//                               user, petlist, pets (a list), bag, equipment,
//                               formation, friends, blacklist (a list), mail,
//                               tasks (a list), achievements or battle:
//                               "pets[50012].level", "bag.items[10].count"
//   expect server <path> <value>    a value of the loopback server's account,
//                               by the field names of devserver::Account
//                               ("pets[2001].level", "mail.mails.size")
//
// A scenario whose steps all pass still fails when the engine could not read
// a picture, a bitmap font or a sound of the package on the way (it drew its
// stand-in or stayed silent instead):
// "<name>: files missing from the package: <list>". It fails too on a log
// line of other missing data (a row a table lacks: "... has no row ...", a
// file that could not be read: "... cannot read ...", a table missing from
// the package) that no "missing" line expects:
// "<name>: data missing from the package: <lines>".
//
// The traces: every scene-state value stored, in order; every change of the
// screen number; the calls the loopback server received, "<service>
// <method number>"; the stand-in screens' calls (ScreenCalls.h); the calls
// the game made on the fake channel SDK.
//
// A failed step's message holds the traces and the running scene's tree,
// one node a line with its class name, tag, layout control name, picture
// file or text, and "hidden" (FlowDriver::sceneTree); a tree beyond 80
// lines is cut there and written whole into the host's tree folder when it
// names one (the Flows/ tests: build/<preset>/proj.linux/flow-failures/).
//
// A failed scenario also paints the screen as it failed into
// "<name>-failed.png" in the picture folder and names the file in its
// message.
//
// Game thread; one scenario at a time (FlowDriver's rule).
#pragma once

#include <functional>
#include <string>

#include "FlowDriver.h"

// The loopback account's way in, as a scenario's first steps: the channel's
// login, the start, the announcement closed and the enter-game button
// pressed; the hub comes after them.
extern const char* const kScenarioLoginSteps;

struct ScenarioResult {
  bool passed = false;
  // On failure: "<name>:<line>: <what>", then the traces and the scene.
  std::string message;
  // The picture of the screen as the scenario failed; empty when none
  // could be painted (or it passed).
  std::string picture;
};

// What a host adds to a run (the desktop host: its server, data folder,
// trace and pacing).
struct ScenarioHost {
  // Where pictures go (made when missing); empty: the build's
  // flow-screens/ folder.
  std::string pictureDir;
  // Changes the driver's options after the scenario's set-up lines.
  std::function<void(FlowDriver::Options&)> configure;
  // Told each step (not set-up) line that passed, with the frames the
  // driver has stepped so far.
  std::function<void(const std::string& line, FlowDriver& flow)> stepPassed;
  // Told once the steps are over (all passed, or one failed), while the
  // game still runs.
  std::function<void(FlowDriver& flow)> finished;
  // A failed scenario's scene tree longer than the message shows goes
  // whole into "<treeFolder><name>.tree"; empty: it is only cut.
  std::string treeFolder;
};

ScenarioResult runScenario(const std::string& name, const std::string& text, const ScenarioHost& host = {});
ScenarioResult runScenarioFile(const std::string& path, const ScenarioHost& host = {});
