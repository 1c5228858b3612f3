// zoltctl's commands for the power controller's requests and the product's
// peer process: switches, airplane, poll, peer notify and controller show.
#pragma once
#include <string>
#include <vector>

#include "win_types.h"

namespace zoltctl {

struct ControllerCommand {
  enum class Kind {
    SwitchesGet,
    SwitchesSet,
    AirplaneGet,
    AirplaneSet,
    Poll,
    PeerNotify,
    ControllerShow
  };
  Kind kind = Kind::SwitchesGet;
  // SwitchesSet: the two switches; AirplaneSet: first is the mode.
  DWORD first = 0;
  DWORD second = 0;
  // PeerNotify: create, signal, close, hold or release.
  std::string peerStep;
};

// The arguments after each command's name; UsageError for anything else.
ControllerCommand ParseSwitches(const std::vector<std::string>& args);
ControllerCommand ParseAirplane(const std::vector<std::string>& args);
ControllerCommand ParsePoll(const std::vector<std::string>& args);
ControllerCommand ParsePeer(const std::vector<std::string>& args);
ControllerCommand ParseController(const std::vector<std::string>& args);

// The words printed for a reply word of each request.
std::string DescribeSwitches(DWORD word);
std::string DescribeAirplane(DWORD word);
// bytes: the reply's byte count; 0 means the peer's objects do not exist.
std::string DescribePoll(size_t bytes, DWORD word);

}  // namespace zoltctl
